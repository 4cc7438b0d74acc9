// The server backend's own cases: which files go to the server, names and
// keys that look like SQL, a server that cannot be reached, and a server
// stopped in the middle of a run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/recfile/pg_settings.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/files.h"
#include "tests/platform/recfile/recfile_fixture.h"

extern char** environ;

namespace qv::rf {
namespace {

using testing::Pass;
using testing::Plate;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

// Sets environment variables for one scope and puts back what stood before.
class Settings {
 public:
  void Set(const char* name, const char* value) {
    if (saved_.count(name) == 0) {
      const char* was = std::getenv(name);
      saved_[name] = {was != nullptr, was != nullptr ? was : ""};
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Settings() {
    for (const auto& [name, was] : saved_) {
      if (was.first) {
        ::setenv(name.c_str(), was.second.c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    sys::ResetPathSettings();
  }

 private:
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

TEST(RecfileServerFiles, WhichFilesLiveOnTheServerAndUnderWhichName) {
  TempHome home;
  Settings env;
  env.Set("QV_SERVER", "host=/nowhere dbname=qv");
  env.Set("QV_UNC_FILESRV_FROTA", "/srv/frota");
  struct Case {
    const char* root;
    const char* path;
    const char* name;  // "" when the file stays local
  };
  const Case cases[] = {
      {"F:\\DADOS", "F:\\DADOS\\QV\\DTA\\QVMAN01.DTA", "\\QV\\DTA\\QVMAN01.DTA"},
      {"F:\\DADOS", "F:\\DADOS\\QV\\RAZ\\PECA 01.DTA", "\\QV\\RAZ\\PECA 01.DTA"},
      {"F:\\DADOS   ", "f:\\DADOS\\QV\\DTA\\QVMAN05.DTA", "\\QV\\DTA\\QVMAN05.DTA"},
      {"F:\\DADOS", "F:\\DADOS\\QV\\DTA\\..\\RAZ\\A.DTA", "\\QV\\RAZ\\A.DTA"},
      {"F:\\DADOS", "F:\\DADOS\\QV\\\\DTA\\QVMAN02.DTA", "\\QV\\DTA\\QVMAN02.DTA"},
      {"F:\\DADOS", "F:\\DADOS\\QV\\..\\..\\QV\\DTA\\X.DTA", ""},  // climbs out of the tree
      {"F:\\DADOS", "F:\\DADOS\\QVX\\DTA\\QVMAN01.DTA", ""},
      {"F:\\DADOS", "F:\\DADOS\\QV", ""},
      {"F:\\DADOS", "G:\\DADOS\\QV\\DTA\\QVMAN01.DTA", ""},
      {"F:\\DADOS", "C:\\QV\\PRG\\QVMAND1.DTA", ""},
      {"F:\\DADOS", "C:\\QV\\TMP\\QVMAN01.TMP", ""},
      {"C:", "C:\\QV\\DTA\\QVMAN00.DTA", "\\QV\\DTA\\QVMAN00.DTA"},
      {"C:", "C:\\QV\\PRG\\QVMAND1.DTA", ""},  // the workstation's own, even under the root
      {"C:", "C:\\QV\\TMP\\QVMAN12.TMP", ""},
      {"\\\\filesrv\\frota", "\\\\FILESRV\\FROTA\\QV\\DTA\\QVMAN01.DTA", "\\QV\\DTA\\QVMAN01.DTA"},
      {"/srv/frota", "\\\\filesrv\\frota\\QV\\DTA\\QVMAN01.DTA", "\\QV\\DTA\\QVMAN01.DTA"},
  };
  for (const Case& c : cases) {
    env.Set("QV_SERVER_ROOT", c.root);
    ServerFile file;
    const bool on_server = FindServerFile(sys::MapPath(c.path), &file);
    EXPECT_EQ(on_server ? file.name : "", c.name) << c.root << " " << c.path;
  }
  // Both settings are needed.
  env.Set("QV_SERVER_ROOT", "C:");
  env.Set("QV_SERVER", "");
  ServerFile file;
  EXPECT_FALSE(FindServerFile(sys::MapPath("C:\\QV\\DTA\\QVMAN00.DTA"), &file));
}

// Programs test whether a shared data file exists before they use it (the
// user file at sign-on, an item's ledger): for a server file, which has no
// host file, the server answers. The plain files beside the indexed ones (a
// code table, a photo, the server marker) stay on the shared folder, and the
// host answers for them and for every file the server does not hold.
TEST(RecfileServerFiles, TheExistenceOfAServerFileIsTheServersAnswer) {
  TempHome home;
  RecordFile f(VehicleShape());
  f.set_path(home.Path("MADE.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  ASSERT_TRUE(f.Close().ok());
  const std::vector<std::string> plain = {home.Path("TAB01.INI"), home.Path("QVMAN.DTA"),
                                          home.Host("C/QV/IMG/F0000001.BMP")};
  for (const std::string& p : plain) {
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    TempHome::Write(p, "x");
  }
  const bool server = TempHome::OnServer();
  EXPECT_EQ(ServerFileExistence(home.Path("MADE.DTA")), server ? 0 : -1);
  EXPECT_EQ(ServerFileExistence(home.Path("NEVER.DTA")), -1);
  EXPECT_EQ(ServerFileExistence(home.Host("C/QV/TMP/QVMAN01.TMP")), -1);
  // The programs' existence check gives the same answer, server or not.
  EXPECT_EQ(qv::sys::FileExists(home.Path("MADE.DTA")), 0);
  EXPECT_NE(qv::sys::FileExists(home.Path("NEVER.DTA")), 0);
  EXPECT_NE(qv::sys::FileExists(home.Host("C/QV/IMG/F0000002.BMP")), 0);
  for (const std::string& p : plain) {
    EXPECT_EQ(ServerFileExistence(p), -1) << p;
    EXPECT_EQ(qv::sys::FileExists(p), 0) << p;
  }
  // A server that cannot be asked says nothing of its own files, and the
  // shared folder's files are still found.
  Settings env;
  env.Set("QV_SERVER", "host=/nonexistent-qv-socket dbname=qv");
  EXPECT_EQ(ServerFileExistence(home.Path("MADE.DTA")), server ? EIO : -1);
  EXPECT_EQ(qv::sys::FileExists(home.Path("MADE.DTA")), server ? 1 : 0);
  for (const std::string& p : plain) EXPECT_EQ(qv::sys::FileExists(p), 0) << p;
}

TEST(RecfileServerFaults, AnUnreachableServerAnswersClass9AndLocalFilesStillWork) {
  TempHome home;
  Settings env;
  env.Set("QV_SERVER_ROOT", "C:");
  std::filesystem::create_directories(home.Host("C/QV/TMP"));
  struct Case {
    const char* conninfo;
    OpenMode mode;
    const char* status;
  };
  const Case cases[] = {
      {"host=/nonexistent-qv-socket port=5432 dbname=qv user=qv", OpenMode::kUpdate, "9/208"},
      {"host=/nonexistent-qv-socket port=5432 dbname=qv user=qv", OpenMode::kInput, "9/208"},
      {"host=127.0.0.1 port=1 dbname=qv connect_timeout=2", OpenMode::kOutput, "9/208"},
      {"this is = not a connection string '", OpenMode::kUpdate, "9/208"},
      // The password belongs in the user's password file, never in a setting
      // that every program started from here inherits.
      {"host=/nonexistent-qv-socket dbname=qv password=s3cr3t", OpenMode::kUpdate, "9/037"},
  };
  for (const Case& c : cases) {
    env.Set("QV_SERVER", c.conninfo);
    ::testing::internal::CaptureStderr();
    RecordFile f(VehicleShape());
    f.set_path("C:\\QV\\DTA\\QVMAN01.DTA");
    EXPECT_EQ(f.Open(c.mode).text(), c.status) << c.conninfo;
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.conninfo;
    // The work files are the workstation's own and never wait for a server.
    RecordFile work(VehicleShape());
    work.set_path("C:\\QV\\TMP\\QVMAN01.TMP");
    EXPECT_TRUE(work.Open(OpenMode::kUpdate).ok());
  }
}

// Paths and keys are values, never statement text: a file named or keyed
// like SQL holds its records like any other, and nothing else changes.
TEST(RecfileNamesStayData, APathOrKeyThatLooksLikeSqlChangesOnlyItsOwnRecord) {
  TempHome home;
  const std::vector<std::string> names = {"X'); DROP TABLE qv_files; --.DTA", "qv_files",
                                          "qv_r1", "$1.DTA"};
  RecordFile plain(VehicleShape());
  plain.set_path(home.Path("PLAIN.DTA"));
  ASSERT_TRUE(plain.Open(OpenMode::kUpdate).ok());
  plain.SetRecord(Vehicle("P1", "F1", "CAR"));
  ASSERT_TRUE(plain.Write().ok());
  ASSERT_TRUE(plain.Close().ok());

  // Keys in byte order: a zero byte, a quote, a backslash, letters, 0xFF.
  const std::vector<std::string> plates = {std::string("\0'x", 3), "'; --", "\\'\"",
                                           "x' OR '1", "\xff'$1"};
  for (const std::string& name : names) {
    RecordFile f(VehicleShape());
    f.set_path(home.Path(name));
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok()) << name;
    for (std::size_t i = 0; i < plates.size(); ++i) {
      f.SetRecord(Vehicle(plates[i], "F" + std::to_string(i), "DROP TABLE qv_r1;"));
      EXPECT_TRUE(f.Write().ok() || f.status().is("02")) << name << " " << i;
    }
    for (std::size_t i = 0; i < plates.size(); ++i) {
      f.SetRecord(Vehicle(plates[i], "", ""));
      ASSERT_TRUE(f.ReadKey().ok()) << name << " " << i;
      EXPECT_EQ(std::string(f.record_view()),
                Vehicle(plates[i], "F" + std::to_string(i), "DROP TABLE qv_r1;"));
    }
    f.SetRecord(std::string(60, '\0'));
    ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
    EXPECT_EQ(Pass(f, true).size(), plates.size());
    f.SetRecord(Vehicle(plates[1], "F1", "CHANGED"));
    EXPECT_TRUE(f.Rewrite().ok());
    f.SetRecord(Vehicle(plates[3], "", ""));
    EXPECT_TRUE(f.Delete().ok());
    ASSERT_TRUE(f.Close().ok());
    FileDescriptor stored;
    EXPECT_TRUE(ReadStoredShape(home.Path(name), &stored).ok()) << name;
  }
  // Each file holds what was done to it, and the plain one is untouched.
  for (const std::string& name : names) {
    RecordFile f(VehicleShape());
    f.set_path(home.Path(name));
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok()) << name;
    std::vector<std::string> seen;
    while (f.ReadNext().ok()) seen.emplace_back(f.record(), 9);
    EXPECT_EQ(seen.size(), plates.size() - 1) << name;
    f.SetRecord(Vehicle(plates[1], "", ""));
    ASSERT_TRUE(f.ReadKey().ok());
    EXPECT_EQ(std::string(f.record() + 18, 7), "CHANGED");
  }
  ASSERT_TRUE(plain.Open(OpenMode::kInput).ok());
  EXPECT_EQ(Pass(plain, true), std::vector<std::string>{"P1"});
}

// Runs scripts/pg-test-server.sh with `args`; its standard output, or "" with
// a failure when it does not end with 0.
std::string ServerScript(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"/bin/bash", PG_TEST_SERVER_SCRIPT};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  ::close(out[0]);
  int status = -1;
  if (rc == 0) ::waitpid(pid, &status, 0);
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "pg-test-server.sh " << args[0] << " failed";
    return "";
  }
  return text;
}

// A throw-away server of the test's own, which the test may stop and start
// without touching the server the other tests use.
class OwnServer {
 public:
  OwnServer() {
    const std::string out = ServerScript({"start"});
    for (const char* name : {"QV_TEST_SERVER", "PGPASSFILE", "QV_TEST_PG_DIR"}) {
      const std::string tag = std::string("export ") + name + "='";
      const std::size_t at = out.find(tag);
      if (at == std::string::npos) return;
      const std::size_t from = at + tag.size();
      values_[name] = out.substr(from, out.find('\'', from) - from);
    }
  }
  ~OwnServer() {
    if (!dir().empty()) ServerScript({"stop", dir()});
  }

  const std::string& dir() { return values_["QV_TEST_PG_DIR"]; }
  // The server's connection string, with its own password file.
  std::string conninfo() {
    return values_["QV_TEST_SERVER"] + " passfile='" + values_["PGPASSFILE"] + "'";
  }
  void Halt() { ServerScript({"halt", dir()}); }
  void Resume() { ServerScript({"resume", dir()}); }

 private:
  std::map<std::string, std::string> values_;
};

// A process on the other workstation writes records one by one while the
// server is stopped at once, as by a crash; this process has its file open.
// Every operation then answers class 9, no process crashes, and after the
// restart every record that was answered "00" is there.
TEST(RecfileServerStop, AServerStoppedInTheMiddleOfARunLosesNothingAnswered00) {
  if (!TempHome::OnServer()) GTEST_SKIP() << "a server run case";
  OwnServer server;
  ASSERT_FALSE(server.dir().empty());
  TempHome home;
  Settings env;
  env.Set("QV_SERVER", server.conninfo().c_str());

  RecordFile f(VehicleShape());
  f.set_path(home.Path("S.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  for (int i = 0; i < 50; ++i) {
    f.SetRecord(Vehicle("S" + std::to_string(i), "F" + std::to_string(i), "BEFORE"));
    ASSERT_TRUE(f.Write().ok());
  }

  int acknowledged = 0;
  std::string failure;
  {
    // The helper program of the lock tests, as the writer.
    std::vector<std::string> args = {RECFILE_HELPER, "write", "indexed",
                                     home.SystemPath("W.DTA"), "1000000"};
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("QV_HOME=", 0) != 0) env_text.emplace_back(*e);
    }
    env_text.push_back("QV_HOME=" + home.OtherWorkstation());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    FILE* from = ::fdopen(out[0], "r");
    char line[256];
    bool halted = false;
    while (std::fgets(line, sizeof line, from) != nullptr) {
      const std::string l(line);
      if (l.rfind("written ", 0) == 0) {
        acknowledged = std::atoi(l.c_str() + 8);
        if (acknowledged == 300 && !halted) {
          server.Halt();
          halted = true;
        }
      } else {
        failure = l.substr(0, l.find('\n'));
        break;
      }
    }
    std::fclose(from);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the writer did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
  EXPECT_GE(acknowledged, 300);
  EXPECT_EQ(failure.substr(0, 8), "write 9/") << failure;

  // This process's open file: every operation answers class 9, and a failed
  // read leaves the record area as it was.
  f.SetRecord(Vehicle("S7", "", ""));
  const std::string area(f.record_view());
  EXPECT_EQ(f.ReadKey().c[0], '9') << f.status().text();
  EXPECT_EQ(std::string(f.record_view()), area);
  EXPECT_EQ(f.ReadKey(true).c[0], '9');
  EXPECT_EQ(f.ReadNext().c[0], '9');
  EXPECT_EQ(std::string(f.record_view()), area);
  EXPECT_EQ(f.Start(Relation::kNotLess).c[0], '9');
  f.SetRecord(Vehicle("S7", "F7", "AFTER"));
  EXPECT_EQ(f.Rewrite().c[0], '9');
  EXPECT_EQ(f.Delete().c[0], '9');
  f.SetRecord(Vehicle("S99", "F99", "AFTER"));
  EXPECT_EQ(f.Write().c[0], '9');
  EXPECT_TRUE(f.Close().ok());
  EXPECT_EQ(f.Open(OpenMode::kUpdate).text(), "9/208");

  server.Resume();
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  EXPECT_EQ(Pass(f, true).size(), 50u);
  f.SetRecord(Vehicle("S7", "", ""));
  ASSERT_TRUE(f.ReadKey().ok());
  EXPECT_EQ(std::string(f.record_view()), Vehicle("S7", "F7", "BEFORE"));
  f.SetRecord(Vehicle("S99", "F99", "AFTER"));
  EXPECT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());

  RecordFile w(VehicleShape());
  w.set_path(home.Path("W.DTA"));
  ASSERT_TRUE(w.Open(OpenMode::kInput).ok());
  int n = 0;
  while (w.ReadNext().ok()) {
    ++n;
    char want[16];
    std::snprintf(want, sizeof want, "R%06d", n);
    ASSERT_EQ(std::string(w.record(), 7), want);
  }
  EXPECT_EQ(w.status().text(), "10");
  EXPECT_GE(n, acknowledged);
}

}  // namespace
}  // namespace qv::rf
