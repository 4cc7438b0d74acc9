// The server side of a test's throw-away workstation tree: a database of its
// own on the test server, so that tests running at once never meet in a
// table or a lock (the server's advisory locks belong to one database).
//
// The test server is the one QV_TEST_SERVER names (a libpq connection string,
// scripts/pg-test-server.sh prints it). Databases are reused rather than made
// and dropped for every test, since dropping one costs the server a
// checkpoint: a test takes the first free slot qvt_1, qvt_2, ... (free: no
// live process holds the slot's advisory lock in the server's own database),
// ends whatever sessions are left in it, and empties it. The slot is held for
// as long as the object lives, and freed by the server if the test dies.
#pragma once

#include <string>

struct pg_conn;

namespace qv::testing {

// Whether this run of the tests is the server run (QV_TEST_BACKEND is
// "server"), and the test server's connection string ("" when none is set).
bool ServerRun();
std::string TestServer();

class ServerSlot {
 public:
  ServerSlot();  // on failure, conninfo() is empty and why() says why
  ~ServerSlot();
  ServerSlot(const ServerSlot&) = delete;
  ServerSlot& operator=(const ServerSlot&) = delete;

  // The test server's connection string with the slot's database.
  const std::string& conninfo() const { return conninfo_; }
  const std::string& why() const { return why_; }

 private:
  pg_conn* admin_ = nullptr;
  std::string conninfo_;
  std::string why_;
};

// In the server run, waits (10 s at most) until no other session on the
// database of the test's tree (QV_SERVER) is in the middle of a statement:
// a program killed just after it sent its commit still has that commit
// carried out by the server a moment later, and a test that then compares
// several files must not read some of them before it and others after.
void AwaitServerStatementsEnded();

// `conninfo` with its database replaced by `dbname`.
std::string WithDatabase(const std::string& conninfo, const std::string& dbname);

}  // namespace qv::testing
