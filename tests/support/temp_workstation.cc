#include "tests/support/temp_workstation.h"

#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/forms/forms.h"
#include "platform/recfile/pg_settings.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "tests/support/text_files.h"

namespace qv::testing {

std::filesystem::path BuildProgramFolder() { return QV_TEST_PRG_DIR; }

namespace {

std::vector<std::pair<std::string, std::string>> RunSettings() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* name : {"QV_TEST_BACKEND", "QV_TEST_SERVER"}) {
    if (const char* v = ::getenv(name)) out.emplace_back(name, v);
  }
  return out;
}

}  // namespace

TempWorkstation::TempWorkstation(std::string_view tag,
                                 std::initializer_list<std::string_view> folders)
    : run_settings_(RunSettings()) {
  old_cwd_ = std::filesystem::current_path();
  for (const auto& [name, value] : run_settings_) ::setenv(name.c_str(), value.c_str(), 1);
  if (ServerRun()) {
    slot_ = std::make_unique<ServerSlot>();
    if (slot_->conninfo().empty()) {
      throw std::runtime_error("no test database on the test server: " + slot_->why());
    }
    ::setenv("QV_SERVER_ROOT", "C:", 1);
    ::setenv("QV_SERVER", slot_->conninfo().c_str(), 1);
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("qv-" + std::string(tag) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  ::setenv("QV_HOME", root_.c_str(), 1);
  qv::sys::ResetPathSettings();
  qv::forms::ResetForms();
  for (std::string_view folder : folders) std::filesystem::create_directories(root_ / folder);
}

TempWorkstation::~TempWorkstation() {
  // The forms run-time may hold the transcript open in the tree.
  qv::forms::ResetForms();
  // The connections the process keeps to the tree's data files go with it,
  // and the server's sessions before the slot does.
  qv::rf::CloseIdleFiles();
  qv::rf::CloseIdleServerSessions();
  slot_.reset();
  std::filesystem::current_path(old_cwd_);
  // A program the test started without waiting for it (a launcher started
  // in the background) may still add a file while the tree is removed; the
  // removal then leaves the folder, and is made again.
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    if (!std::filesystem::exists(root_, ec)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The cached path settings go now; settings_ then brings the settings back,
  // and they are read again from those at the next use.
  qv::sys::ResetPathSettings();
}

std::filesystem::path TempWorkstation::Write(std::string_view relative,
                                             std::string_view bytes) const {
  // A file written over here stands for one written while no program has it
  // open: the connection this process keeps to a data file, and the log
  // beside it, go first, as they would once every program had closed it.
  qv::rf::CloseIdleFiles();
  const std::filesystem::path p = Host(relative);
  WriteHostFile(p, bytes);
  return p;
}

std::string TempWorkstation::Read(std::string_view relative) const {
  // A data file's bytes as every program's close leaves them: the log the
  // process keeps beside it is written back first.
  qv::rf::CloseIdleFiles();
  return ReadHostFile(Host(relative));
}

bool TempWorkstation::Exists(std::string_view relative) const {
  // As the programs' existence check answers, which knows the indexed files
  // that live on a server (a host path stands for itself).
  qv::rf::UseServerExistenceCheck();
  return qv::sys::FileExists(Host(relative).string()) == 0;
}

namespace {

// The server's table of the indexed file at this host path: dropped, and
// with `forget` its catalogue entry too. Nothing when the server does not
// hold the file.
void DropServerFile(const std::string& conninfo, const std::string& host, bool forget) {
  qv::rf::ServerFile file;
  if (!qv::rf::FindServerFile(host, &file)) return;
  qv::rf::CloseIdleServerSessions();
  PGconn* c = PQconnectdb(conninfo.c_str());
  std::string id;
  if (PQstatus(c) == CONNECTION_OK) {
    const char* values[] = {file.name.data()};
    const int lengths[] = {static_cast<int>(file.name.size())};
    const int formats[] = {1};
    const std::string sql = forget ? "DELETE FROM qv_files WHERE path=$1 RETURNING id"
                                   : "SELECT id FROM qv_files WHERE path=$1";
    PGresult* r = PQexecParams(c, sql.c_str(), 1, nullptr, values, lengths, formats, 0);
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) id = PQgetvalue(r, 0, 0);
    PQclear(r);
    if (!id.empty()) PQclear(PQexec(c, ("DROP TABLE IF EXISTS qv_r" + id).c_str()));
  }
  PQfinish(c);
}

}  // namespace

void TempWorkstation::Remove(std::string_view relative) const {
  qv::rf::CloseIdleFiles();
  const std::string host = Host(relative).string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(host + suffix);
  if (slot_ != nullptr) DropServerFile(slot_->conninfo(), host, /*forget=*/true);
}

void TempWorkstation::Damage(std::string_view relative, std::string_view bytes) const {
  Write(relative, bytes);
  if (slot_ != nullptr) DropServerFile(slot_->conninfo(), Host(relative).string(), /*forget=*/false);
}

std::vector<std::string> TempWorkstation::Files() const {
  // The files as the programs leave them once closed: no log beside a data
  // file that no program has open.
  qv::rf::CloseIdleFiles();
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root_).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void TempWorkstation::Install(const std::string& name) const {
  Install(name, BuildProgramFolder());
}

void TempWorkstation::Install(const std::string& name, const std::filesystem::path& folder) const {
  std::filesystem::copy_file(folder / name, root_ / "C/QV/PRG" / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void TempWorkstation::Set(std::string_view name, std::string_view value) const {
  ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

void TempWorkstation::FixClock(std::string_view today, std::string_view time) const {
  Set("QV_TODAY", today);
  Set("QV_TIME", time);
}

void TempWorkstation::UseScript(std::string_view script) const {
  Write("script.txt", script);
  Set("QV_DIALOG_SCRIPT", Host("script.txt").string());
  Set("QV_TRANSCRIPT", Host("transcript.txt").string());
  Set("QV_SCRIPT_FAILURE", "error");
  qv::forms::ResetForms();
}

std::vector<std::string> TempWorkstation::Transcript() const {
  return LinesWithoutCr(Read("transcript.txt"));
}

std::vector<std::string> TempWorkstation::Procedures(std::string_view program) const {
  const std::string prefix = std::string(program) + " ";
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::size_t end = line.find(' ', prefix.size());
    out.push_back(line.substr(prefix.size(), end - prefix.size()));
  }
  return out;
}

ProcessResult TempWorkstation::Run(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& settings) const {
  std::vector<std::string> all(settings.begin(), settings.end());
  all.push_back("QV_HOME=" + root_.string());
  return RunProcess(argv, all, root_);
}

ProcessResult TempWorkstation::RunWithScript(const std::vector<std::string>& argv,
                                             std::string_view script,
                                             const std::vector<std::string>& settings) const {
  const std::filesystem::path transcript = Host("transcript.txt");
  Write("script.txt", script);
  std::filesystem::remove(transcript);
  std::vector<std::string> all(settings.begin(), settings.end());
  all.push_back("QV_DIALOG_SCRIPT=" + Host("script.txt").string());
  all.push_back("QV_TRANSCRIPT=" + transcript.string());
  ProcessResult result = Run(argv, all);
  result.transcript = ReadHostFile(transcript);
  return result;
}

}  // namespace qv::testing
