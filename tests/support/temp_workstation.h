// A throw-away workstation tree for one test.
//
// Construction makes a fresh folder under the system's temporary folder and
// uses it as QV_HOME, with the folders asked for (by default C:\QV\PRG,
// C:\QV\TMP and C:\QV\DTA, the tree of the data root "C:"). Every QV_ setting
// the process had is put aside first, and the platform's cached path settings
// and the forms run-time are reset, so that nothing of the developer's
// environment or of an earlier test reaches the test. Destruction resets them
// again, brings the current folder and the settings back as they were before,
// and removes the tree with everything in it.
//
// The same tests run on either backend of the indexed files. In the server
// run (QV_TEST_BACKEND=server, with QV_TEST_SERVER naming the test server:
// server_slot.h) the tree takes a database of its own on the test server and
// points the data root "C:" at it (QV_SERVER_ROOT and QV_SERVER), so that the
// indexed files of C:\QV live on the server and every other file in the
// tree, as a fleet office with several workstations keeps them. The two
// settings that choose the run stay set for the test and for the programs it
// starts; a test that names another data root or server sets its own.
//
// Programs, libraries and screen definitions are copied into C:\QV\PRG from
// the build's program folder or from a test build folder, so that each test
// runs its own copies. A program runs in-process (loaded by the test through
// the loader, its screens answered from a dialog script) or as its own
// process.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/process_run.h"
#include "tests/support/saved_settings.h"
#include "tests/support/server_slot.h"

namespace qv::testing {

// The build's program folder, where the programs, the shared libraries and
// the screen definitions are built.
std::filesystem::path BuildProgramFolder();

class TempWorkstation {
 public:
  // `tag` names the tree's folder (qv-<tag>-XXXXXX) so that a tree left by a
  // killed test tells whose it was; `folders` are made below the root.
  explicit TempWorkstation(std::string_view tag = "ws",
                           std::initializer_list<std::string_view> folders = {
                               "C/QV/PRG", "C/QV/TMP", "C/QV/DTA"});
  ~TempWorkstation();
  TempWorkstation(const TempWorkstation&) = delete;
  TempWorkstation& operator=(const TempWorkstation&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Whether this tree's indexed files of C:\QV live on the test server.
  bool on_server() const { return slot_ != nullptr; }
  // The host path below the root: Host("C/QV/PRG/QVMAN.INI").
  std::filesystem::path Host(std::string_view relative) const { return root_ / relative; }

  // Writes a file below the root with exactly these bytes, creating its
  // folders; returns its host path.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  // The bytes of a file below the root ("" when it cannot be read).
  std::string Read(std::string_view relative) const;
  // Whether the file is there, as the programs' existence check says (an
  // indexed file on the server has no host file).
  bool Exists(std::string_view relative) const;
  // Removes a file below the root, as if it had never been made: on the
  // server run an indexed file of C:\QV goes from the server.
  void Remove(std::string_view relative) const;
  // Makes a data file unreadable as an indexed file: `bytes` that are no
  // indexed file written over it; on the server run the file's table goes
  // while the server's catalogue still names it.
  void Damage(std::string_view relative, std::string_view bytes) const;

  // Every regular file below the root, as paths relative to it, sorted.
  std::vector<std::string> Files() const;

  // Copies a file of the build's program folder, or of `folder`, into
  // C:\QV\PRG, replacing one already there.
  void Install(const std::string& name) const;
  void Install(const std::string& name, const std::filesystem::path& folder) const;

  // Sets a setting of the test process for the rest of the test.
  void Set(std::string_view name, std::string_view value) const;
  // Fixes today (YYYYMMDD) and the time of day (HHMMSS).
  void FixClock(std::string_view today, std::string_view time) const;

  // Answers the forms calls of this process from the script (script.txt),
  // writing the transcript (transcript.txt); a failed expectation fails the
  // call with error 10. The forms run-time starts again from nothing.
  void UseScript(std::string_view script) const;
  // The transcript's lines, without their line ends.
  std::vector<std::string> Transcript() const;
  // The procedures `program` called, in order, from the transcript.
  std::vector<std::string> Procedures(std::string_view program) const;

  // Runs a host program (argv[0]) as its own process in the root folder,
  // with QV_HOME set to the root and `settings` (NAME=VALUE) ahead of the
  // test process's environment.
  ProcessResult Run(const std::vector<std::string>& argv,
                    const std::vector<std::string>& settings = {}) const;
  // The same, its screens answered from the script (script.txt), with a
  // fresh transcript (transcript.txt) handed back in the result.
  ProcessResult RunWithScript(const std::vector<std::string>& argv, std::string_view script,
                              const std::vector<std::string>& settings = {}) const;

 private:
  // The settings that choose the run, taken before the rest are put aside.
  std::vector<std::pair<std::string, std::string>> run_settings_;
  SavedSettings settings_;
  std::unique_ptr<ServerSlot> slot_;
  std::filesystem::path old_cwd_;
  std::filesystem::path root_;
};

}  // namespace qv::testing
