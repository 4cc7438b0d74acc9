// The server run of a test program skips every test, cleanly, when no test
// server is configured: a developer without PostgreSQL still gets a green
// run, and the test command (scripts/test.sh) starts a server and sets
// QV_TEST_SERVER. Built into every test program that runs on both backends
// (qv_both_backends in tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "tests/support/server_slot.h"

namespace qv::testing {
namespace {

class ServerRunEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (ServerRun() && TestServer().empty()) {
      GTEST_SKIP() << "no test server: QV_TEST_SERVER is not set (scripts/pg-test-server.sh)";
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kServerRun =
    ::testing::AddGlobalTestEnvironment(new ServerRunEnvironment);

}  // namespace
}  // namespace qv::testing
