/*
 * Creates a database for this process, runs the RunOurs workload with QV_SERVER and QV_SERVER_ROOT
 * set, then drops it. The admin connection stays outside that database, since PostgreSQL refuses
 * to drop the one a session is using.
 */
#include "bench/server.h"

#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "bench/ours.h"
#include "platform/recfile/store_factory.h"
#include "tests/support/server_slot.h"

namespace qv::bench {
namespace {

using qv::testing::WithDatabase;

void Quiet(void*, const char*) {}

// Succeeds only for statements that return no rows; a SELECT would count as failed. The error text
// belongs to the result, so it is copied before PQclear.
bool Command(PGconn* c, const std::string& sql, std::string* why) {
  PGresult* r = PQexec(c, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok) *why = sql + ": " + PQresultErrorMessage(r);
  PQclear(r);
  return ok;
}

}  // namespace

bool RunServer(const Workload& w, const std::string& conninfo, const std::string& folder,
               std::vector<PhaseResult>* results, std::string* why) {
  PGconn* admin = PQconnectdb(conninfo.c_str());
  if (PQstatus(admin) != CONNECTION_OK) {
    *why = std::string("cannot reach the server: ") + PQerrorMessage(admin);
    // libpq hands back a connection object even when connecting fails, and it must still be freed.
    PQfinish(admin);
    return false;
  }
  PQsetNoticeProcessor(admin, Quiet, nullptr);
  // The name is made of the process number alone.
  const std::string db = "qv_bench_" + std::to_string(::getpid());
  if (!Command(admin, "CREATE DATABASE " + db, why)) {
    PQfinish(admin);
    return false;
  }
  ::setenv("QV_SERVER", WithDatabase(conninfo, db).c_str(), 1);
  ::setenv("QV_SERVER_ROOT", folder.c_str(), 1);
  const bool ran = RunOurs(w, folder + "/QV/DTA/VEICULOS.DTA", results, why);
  ::unsetenv("QV_SERVER");
  ::unsetenv("QV_SERVER_ROOT");
  rf::CloseIdleServerSessions();
  std::string dropped;
  // FORCE ends sessions still connected, which would otherwise block the drop. Its error goes to a
  // separate string, so the run's own `why` and result stand.
  Command(admin, "DROP DATABASE " + db + " WITH (FORCE)", &dropped);
  PQfinish(admin);
  return ran;
}

}  // namespace qv::bench
