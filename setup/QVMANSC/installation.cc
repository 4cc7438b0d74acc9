// Tying the workstation to the server folder tree: the path prompt in its two
// forms (FirstInstallation for a workstation without QVMAN.INI, AskServerPath
// for one whose server marker is gone), the data-root file and the tree.
//
// The path is the typed field up to its first blank; every test and folder
// name uses it, and only WriteDataRoot writes the whole field. The prompt
// ends with an accepted path or after the fifth invalid one, and also when
// the form fails: no path is taken from a form that did not answer, so a
// failed call ends the prompt as the fifth invalid path does.
#include <memory>
#include <string>

#include "common/data_paths.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "setup/QVMANSC/rules.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

constexpr const char* kServerFolders[] = {"\\QV",     "\\QV\\DTA", "\\QV\\TMP", "\\QV\\LOG",
                                          "\\QV\\MOV", "\\QV\\CSV", "\\QV\\RAZ", "\\QV\\IMG"};
constexpr char kLogo[] = "\\F0000000.BMP";

// A folder is present when it is a folder; the test changes neither the
// process's current folder nor its current drive, which the main program
// relies on after the set-up returns.
bool FolderPresent(const std::string& win_path) {
  const std::string host = qv::sys::MapPath(win_path);
  return !host.empty() && qv::sys::CurrentEnv().Stat(host, true).is_folder;
}

// The marker of a new tree. Made without emptying one that another
// workstation installing against the same path made meanwhile.
bool CreateMarker(std::string_view path) {
  const std::string host = qv::sys::MapPath(std::string(path) + kMarkerSuffix);
  std::unique_ptr<qv::sys::WritableFile> marker;
  if (host.empty() ||
      qv::sys::CurrentEnv().NewWritableFile(host, qv::sys::WriteMode::kAppend, 0666, &marker) != 0) {
    return false;
  }
  return marker->Close() == 0;
}

std::string TypedPath(const SetupState& s) {
  const char* field = s.data + screen::kServerPath;
  std::size_t n = 0;
  while (n < screen::kServerPathWidth && field[n] != ' ') ++n;
  return std::string(field, n);
}

// True when the path was accepted (the data-root file is written).
bool AcceptPath(SetupState& s, const std::string& path, bool first_installation) {
  if (MarkerExists(path)) {
    WriteDataRoot(s);
    return true;
  }
  if (!first_installation) return false;
  if (CreateServerFolders(path) != '0' || !CreateMarker(path)) return false;
  WriteDataRoot(s);
  return true;
}

void Prompt(SetupState& s, bool first_installation) {
  StartSetupForm(s);
  s.dialog.PutMessage(kAskPathMessage);
  for (int invalid = 0;;) {
    if (RunProcedure(s, "CAMINHO") && AcceptPath(s, TypedPath(s), first_installation)) return;
    const bool form_failed = s.dialog.error_code() != 0;
    ++invalid;
    if (invalid >= kPathAttempts || form_failed) {
      s.stop_flag = '1';
      WriteLogLine(s, kInvalidPath);
      return;
    }
    // The path field keeps what was typed last.
    s.dialog.PutMessage(InvalidPathMessage(invalid));
  }
}

}  // namespace

bool MarkerExists(std::string_view path) {
  return qv::sys::FileExists(std::string(path) + kMarkerSuffix) == 0;
}

void FirstInstallation(SetupState& s) { Prompt(s, true); }

void AskServerPath(SetupState& s) { Prompt(s, false); }

void WriteDataRoot(SetupState& s) {
  s.ini.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  s.ini.SetRecord(std::string_view(s.data + screen::kServerPath, screen::kServerPathWidth));
  s.ini.Write();
  s.ini.Close();
}

char CreateServerFolders(std::string_view path) {
  const std::string root(path);
  for (const char* folder : kServerFolders) {
    const std::string name = root + folder;
    if (FolderPresent(name)) continue;
    // One level at a time: a missing parent makes the path invalid.
    if (qv::sys::MakeFolder(name) != 0) return '1';
    if (std::string_view(folder) == "\\QV\\IMG") {
      // Only a new image folder gets the logo; a failed copy is not reported.
      qv::sys::CopyFile(std::string("C:\\QV\\PRG") + kLogo, name + kLogo);
    }
  }
  return '0';
}

}  // namespace qvmansc
