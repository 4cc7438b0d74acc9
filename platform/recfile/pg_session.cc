#include "platform/recfile/pg_session.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "platform/recfile/bit_mix.h"

namespace qv::rf::pg {
namespace {

// Type numbers of the parameters we send (fixed in the server's catalogue).
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;

// A program that visits many files (one ledger per item) prepares statements
// for each; past this many the connection's statements are dropped and
// prepared again as they are used, so that the server's memory stays bounded.
constexpr std::size_t kMaxPrepared = 4000;

// What every session is told right after it connects, whatever the server's
// or the role's defaults say: commits on disk before they are answered; each
// statement sees what others committed before it (a file made by another
// workstation while this one waited for the right to make it, say); a short
// wait at most behind another session's row or table lock (the statement then
// fails, 9/065, and lands nowhere); no notices.
constexpr char kSessionSettings[] =
    "SET synchronous_commit TO on;"
    "SET default_transaction_isolation TO 'read committed';"
    "SET lock_timeout TO '2s';"
    "SET client_min_messages TO warning";
// Servers from version 14 may end idle sessions; ours sit idle while a user
// keeps a record locked on a screen, so they are told not to. The same
// servers can look, while a statement runs, whether its client is still
// there: a program killed while its statement waits then has the statement
// cancelled (rolled back, so nothing of it lands) and its session ended
// (so its record locks go) within a second, instead of the statement being
// carried out once its wait is over.
constexpr char kVersion14Settings[] =
    "SET idle_session_timeout TO 0;"
    "SET client_connection_check_interval TO '1s'";
constexpr int kVersion14 = 140000;

// Defaults for a connection string that does not set them: a server that does
// not answer is given up after 10 seconds, and a peer that vanished without a
// word (a cable pulled) is noticed within about a minute.
constexpr const char* kDefaults[][2] = {
    {"connect_timeout", "10"},     {"keepalives", "1"},      {"keepalives_idle", "30"},
    {"keepalives_interval", "10"}, {"keepalives_count", "3"}, {"tcp_user_timeout", "60000"},
    {"application_name", "qvfleet"},
};

void Quiet(void*, const char*) {}

struct Registry {
  std::mutex mu;
  std::unordered_map<std::string, std::shared_ptr<Session>> by_conninfo;
};

// Never destroyed: files still open while the process ends keep a session,
// and the kernel closes the sockets (the server then drops their locks).
Registry& Sessions() {
  static Registry* registry = new Registry;
  return *registry;
}

// Connects with the setting's own parameters and our defaults for the rest.
Status Connect(const std::string& conninfo, PGconn** out) {
  char* parse_error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parse_error);
  if (options == nullptr) {
    if (parse_error != nullptr) PQfreemem(parse_error);
    return Status::Runtime(rt::kNetworkError);
  }
  std::vector<std::string> keys, values;
  bool password = false;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    if (o->val == nullptr || *o->val == '\0') continue;
    if (std::strcmp(o->keyword, "password") == 0) password = true;
    keys.emplace_back(o->keyword);
    values.emplace_back(o->val);
  }
  PQconninfoFree(options);
  if (password) return Status::Runtime(rt::kNoPermission);
  for (const auto& [key, value] : kDefaults) {
    bool given = false;
    for (const std::string& k : keys) given = given || k == key;
    if (!given) {
      keys.emplace_back(key);
      values.emplace_back(value);
    }
  }
  std::vector<const char*> kw, vv;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    kw.push_back(keys[i].c_str());
    vv.push_back(values[i].c_str());
  }
  kw.push_back(nullptr);
  vv.push_back(nullptr);

  PGconn* conn = PQconnectdbParams(kw.data(), vv.data(), 0);
  if (conn == nullptr) return Status::Runtime(rt::kNetworkError);
  if (PQstatus(conn) != CONNECTION_OK) {
    const bool refused = PQconnectionNeedsPassword(conn) || PQconnectionUsedPassword(conn);
    PQfinish(conn);
    return Status::Runtime(refused ? rt::kNoPermission : rt::kNetworkError);
  }
  PQsetNoticeProcessor(conn, Quiet, nullptr);
  *out = conn;
  return Status::Of(st::kOk);
}

// The handler's status for a server error, by its SQLSTATE.
Status FromSqlState(const char* state) {
  const std::string s = state != nullptr ? state : "";
  if (s == "23505") return Status::Of(st::kDuplicateKey);
  if (s == "53100") return Status::Runtime(rt::kNoSpace);
  if (s == "42501") return Status::Runtime(rt::kNoPermission);
  if (s == "55P03" || s == "57014") return Status::Runtime(rt::kFileLocked);
  if (s == "42P01") return Status::Runtime(rt::kBadIndexedFile);
  return Status::Of(st::kIoError);
}

// Errors after which the server closes the connection (or has closed it).
bool EndsConnection(const char* state) {
  if (state == nullptr) return false;
  return std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0 ||
         std::strcmp(state, "57P02") == 0 || std::strcmp(state, "57P03") == 0;
}

}  // namespace

Param Param::Bytes(std::string_view b) {
  Param p;
  p.type_ = kByteaOid;
  p.bytes_ = b.empty() ? std::string_view() : b;
  return p;
}

Param Param::Text(std::string_view t) {
  Param p = Bytes(t);
  p.type_ = kTextOid;
  return p;
}

Param Param::Int64(std::int64_t v) {
  Param p;
  p.type_ = kInt8Oid;
  const std::uint64_t u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) p.own_[i] = static_cast<char>(u >> (56 - 8 * i));
  p.own_length_ = 8;
  return p;
}

Param Param::Bool(bool v) {
  Param p;
  p.type_ = kBoolOid;
  p.own_[0] = v ? 1 : 0;
  p.own_length_ = 1;
  return p;
}

Param Param::Int32(std::int32_t v) {
  Param p;
  p.type_ = kInt4Oid;
  const std::uint32_t n = htonl(static_cast<std::uint32_t>(v));
  std::memcpy(p.own_, &n, 4);
  p.own_length_ = 4;
  return p;
}

std::string_view Result::Bytes(int row, int col) const {
  return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
}

std::int64_t Result::Int64(int row, int col) const {
  const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col));
  if (PQgetlength(r_, row, col) != 8) return 0;
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u = (u << 8) | p[i];
  return static_cast<std::int64_t>(u);
}

std::int32_t Result::Int32(int row, int col) const {
  const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col));
  if (PQgetlength(r_, row, col) != 4) return 0;
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | p[3]);
}

bool Result::Bool(int row, int col) const {
  return PQgetlength(r_, row, col) == 1 && PQgetvalue(r_, row, col)[0] != 0;
}

long Result::Affected() const {
  const char* n = r_ != nullptr ? PQcmdTuples(r_) : nullptr;
  return n != nullptr && *n != '\0' ? std::strtol(n, nullptr, 10) : 0;
}

Status Session::Get(const std::string& conninfo, std::shared_ptr<Session>* out) {
  Registry& reg = Sessions();
  std::lock_guard<std::mutex> lock(reg.mu);
  auto it = reg.by_conninfo.find(conninfo);
  if (it != reg.by_conninfo.end() && !it->second->lost()) {
    *out = it->second;
    return Status::Of(st::kOk);
  }
  PGconn* conn = nullptr;
  Status s = Connect(conninfo, &conn);
  if (!s.ok()) return s;
  std::shared_ptr<Session> session(new Session(conn));
  s = session->Exec(kSessionSettings);
  if (s.ok() && PQserverVersion(conn) >= kVersion14) s = session->Exec(kVersion14Settings);
  if (!s.ok()) return session->lost() ? Status::Runtime(rt::kNetworkError) : s;
  reg.by_conninfo[conninfo] = session;
  *out = std::move(session);
  return Status::Of(st::kOk);
}

void Session::CloseIdle() {
  Registry& reg = Sessions();
  std::lock_guard<std::mutex> lock(reg.mu);
  for (auto it = reg.by_conninfo.begin(); it != reg.by_conninfo.end();) {
    it = it->second.use_count() == 1 ? reg.by_conninfo.erase(it) : std::next(it);
  }
}

Session::~Session() {
  if (conn_ != nullptr) PQfinish(conn_);
}

Status Session::Check(PGresult* r, Result* out) {
  const ExecStatusType es = r != nullptr ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (es == PGRES_COMMAND_OK || es == PGRES_TUPLES_OK) {
    if (out != nullptr) {
      out->Reset(r);
    } else {
      PQclear(r);
    }
    return Status::Of(st::kOk);
  }
  const char* state = r != nullptr ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  // An error without a SQLSTATE is libpq's own: the connection broke (its
  // status may not say so yet). Whatever the server did with a statement
  // whose answer never came, the caller is told it failed: it may have been
  // done, never the other way.
  if (state == nullptr || PQstatus(conn_) != CONNECTION_OK || EndsConnection(state)) {
    lost_ = true;
  }
  const Status s = lost_ ? Status::Runtime(rt::kConnectionLost) : FromSqlState(state);
  if (r != nullptr) PQclear(r);
  return s;
}

Status Session::Run(const std::string& name, const std::string& sql,
                    const std::vector<Param>& params, Result* out) {
  if (lost_) return Status::Runtime(rt::kConnectionLost);
  const int n = static_cast<int>(params.size());
  types_.clear();
  values_.clear();
  lengths_.clear();
  for (const Param& p : params) {
    types_.push_back(p.type());
    values_.push_back(p.data());
    lengths_.push_back(p.length());
  }
  formats_.resize(params.size(), 1);
  if (prepared_.count(name) == 0) {
    if (prepared_.size() >= kMaxPrepared) {
      const Status s = Exec("DEALLOCATE ALL");
      if (!s.ok()) return s;
      prepared_.clear();
    }
    const Status s = Check(PQprepare(conn_, name.c_str(), sql.c_str(), n, types_.data()), nullptr);
    if (!s.ok()) return s;
    prepared_.insert(name);
  }
  return Check(
      PQexecPrepared(conn_, name.c_str(), n, values_.data(), lengths_.data(), formats_.data(), 1),
      out);
}

bool Session::InTransaction() const {
  return !lost_ && PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

bool Session::TransactionFailed() const {
  return !lost_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

Status Session::BeginOwn() {
  const bool nested = InTransaction();
  const Status s = Exec(nested ? "SAVEPOINT qv_own" : "BEGIN");
  if (s.ok()) nested_.push_back(nested);
  return s;
}

// A failed commit leaves its entry to the rollback that follows.
Status Session::CommitOwn() {
  const bool nested = !nested_.empty() && nested_.back();
  const Status s = Exec(nested ? "RELEASE SAVEPOINT qv_own" : "COMMIT");
  if (s.ok() && !nested_.empty()) nested_.pop_back();
  return s;
}

void Session::RollbackOwn() {
  const bool nested = !nested_.empty() && nested_.back();
  if (!nested_.empty()) nested_.pop_back();
  if (lost_) return;
  if (nested) {
    Exec("ROLLBACK TO SAVEPOINT qv_own");
    Exec("RELEASE SAVEPOINT qv_own");
  } else {
    Exec("ROLLBACK");
  }
}

Status Session::Exec(const std::string& sql, Result* out) {
  if (lost_) return Status::Runtime(rt::kConnectionLost);
  return Check(PQexec(conn_, sql.c_str()), out);
}

std::uint64_t Hash64(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ull ^ MixBits(seed + 0x9e3779b97f4a7c15ull);
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return MixBits(h);
}

}  // namespace qv::rf::pg
