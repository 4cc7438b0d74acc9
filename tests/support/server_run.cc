// The server run of the record-file tests skips every test, cleanly, when no
// test server is configured: a developer without PostgreSQL still gets a
// green run, and CI (scripts/test.sh) starts a server and sets QV_TEST_SERVER.
#include <gtest/gtest.h>

#include "tests/platform/recfile/server_slot.h"

namespace qv::rf::testing {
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
}  // namespace qv::rf::testing
