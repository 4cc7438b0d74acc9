/*
 * A ServerSlot claims a numbered database through an advisory lock held by the admin_ session,
 * then empties it over a second, short connection. conninfo_ is set only as the last step, so an
 * early return at any stage leaves it empty, with the reason in why_. AwaitServerStatementsEnded
 * stands apart: it opens its own connection from QV_SERVER and polls the server's activity view.
 */
#include "tests/support/server_slot.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace qv::testing {
namespace {

constexpr int kSlots = 256;
// First key of the two-part advisory lock; the second is the slot number, from 1 to kSlots.
constexpr int kSlotLockClass = 4242;

// Swallows server notices, such as those of a cascading drop, which libpq would otherwise print to
// standard error.
void Quiet(void*, const char*) {}

// Runs one statement with text parameters; true when it succeeded, with the
// first value of the first row (if any) in `first`.
bool Run(PGconn* c, const char* sql, const std::vector<std::string>& params,
         std::string* first = nullptr, std::string* why = nullptr) {
  std::vector<const char*> values;
  for (const std::string& p : params) values.push_back(p.c_str());
  PGresult* r = PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(),
                             nullptr, nullptr, 0);
  const ExecStatusType s = PQresultStatus(r);
  const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  if (ok && first != nullptr) {
    *first = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
  }
  // The message belongs to the result, so it is copied before PQclear.
  if (!ok && why != nullptr) *why = std::string(sql) + ": " + PQresultErrorMessage(r);
  PQclear(r);
  return ok;
}

// Quotes a value for a libpq connection string, where a backslash escapes a quote or another
// backslash: a'b becomes 'a\'b'.
std::string Quoted(const char* v) {
  std::string q = "'";
  for (const char* p = v; *p != '\0'; ++p) {
    if (*p == '\'' || *p == '\\') q += '\\';
    q += *p;
  }
  return q + "'";
}

}  // namespace

bool ServerRun() {
  const char* v = std::getenv("QV_TEST_BACKEND");
  return v != nullptr && std::strcmp(v, "server") == 0;
}

std::string TestServer() {
  const char* v = std::getenv("QV_TEST_SERVER");
  return v != nullptr ? v : "";
}

std::string WithDatabase(const std::string& conninfo, const std::string& dbname) {
  char* err = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &err);
  if (options == nullptr) {
    if (err != nullptr) PQfreemem(err);
    return std::string();
  }
  std::string out = "dbname=" + Quoted(dbname.c_str());
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    // The old dbname is dropped so that only the new one remains: "host=h dbname=x" with qvt_3
    // becomes "dbname='qvt_3' host='h'".
    if (o->val == nullptr || *o->val == '\0' || std::strcmp(o->keyword, "dbname") == 0) continue;
    out += std::string(" ") + o->keyword + "=" + Quoted(o->val);
  }
  PQconninfoFree(options);
  return out;
}

ServerSlot::ServerSlot() {
  const std::string server = TestServer();
  if (server.empty()) {
    why_ = "QV_TEST_SERVER is not set";
    return;
  }
  admin_ = PQconnectdb(server.c_str());
  if (PQstatus(admin_) != CONNECTION_OK) {
    why_ = std::string("cannot reach the test server: ") + PQerrorMessage(admin_);
    return;
  }
  PQsetNoticeProcessor(admin_, Quiet, nullptr);
  int slot = 0;
  // The try form answers at once instead of waiting, so a taken slot is passed over: with 1 and 2
  // held elsewhere, this takes 3.
  for (int i = 1; i <= kSlots && slot == 0; ++i) {
    std::string got;
    if (!Run(admin_, "SELECT pg_try_advisory_lock($1::int,$2::int)",
             {std::to_string(kSlotLockClass), std::to_string(i)}, &got, &why_)) {
      return;
    }
    if (got == "t") slot = i;
  }
  if (slot == 0) {
    why_ = "every test database is in use";
    return;
  }
  const std::string db = "qvt_" + std::to_string(slot);
  std::string exists;
  if (!Run(admin_, "SELECT count(*) FROM pg_database WHERE datname=$1", {db}, &exists, &why_)) {
    return;
  }
  // CREATE DATABASE takes no parameters, so the name is joined into the text; it is made only of a
  // fixed prefix and a number. The slot's lock keeps another test from creating the same database
  // meanwhile.
  if (exists == "0" && !Run(admin_, ("CREATE DATABASE " + db).c_str(), {}, nullptr, &why_)) return;
  // Sessions a finished test left behind (a killed helper's, say) end first,
  // so that none of their locks outlives the test that took them.
  if (!Run(admin_,
           "SELECT pg_terminate_backend(pid,5000) FROM pg_stat_activity "
           "WHERE datname=$1 AND pid<>pg_backend_pid()",
           {db}, nullptr, &why_)) {
    return;
  }
  const std::string conninfo = WithDatabase(server, db);
  PGconn* c = PQconnectdb(conninfo.c_str());
  const bool reached = PQstatus(c) == CONNECTION_OK;
  if (reached) PQsetNoticeProcessor(c, Quiet, nullptr);
  // Dropping the schema with CASCADE removes all the tables an earlier test left in it, whatever
  // their names.
  const bool emptied =
      reached && Run(c, "DROP SCHEMA public CASCADE", {}, nullptr, &why_) &&
      Run(c, "CREATE SCHEMA public", {}, nullptr, &why_);
  if (!reached) why_ = std::string("cannot reach ") + db + ": " + PQerrorMessage(c);
  PQfinish(c);
  if (emptied) conninfo_ = conninfo;
}

ServerSlot::~ServerSlot() {
  // Ending the session releases the advisory lock, and with it the slot.
  if (admin_ != nullptr) PQfinish(admin_);
}

void AwaitServerStatementsEnded() {
  if (!ServerRun()) return;
  const char* server = std::getenv("QV_SERVER");
  if (server == nullptr || *server == '\0') return;
  PGconn* c = PQconnectdb(server);
  if (PQstatus(c) != CONNECTION_OK) {
    // A failed connection still has to be freed. The wait is then given up without a report.
    PQfinish(c);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    // This session is itself active while it runs the query, so it must leave itself out or the
    // count would never reach 0.
    PGresult* r = PQexec(c,
                         "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                         "AND pid <> pg_backend_pid() AND state = 'active'");
    // A failed query counts as quiet, which ends the loop rather than repeating the failure until
    // the deadline. Testing the status first also keeps PQgetvalue from a result without rows.
    const bool quiet = PQresultStatus(r) != PGRES_TUPLES_OK || std::strcmp(PQgetvalue(r, 0, 0), "0") == 0;
    PQclear(r);
    if (quiet) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  PQfinish(c);
}

}  // namespace qv::testing
