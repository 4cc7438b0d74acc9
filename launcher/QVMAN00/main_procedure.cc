#include "launcher/QVMAN00/main_procedure.h"

#include <cstring>
#include <string>

#include "common/data_paths.h"
#include "common/owed/owed_calls.h"
#include "common/records/local_config_record.h"
#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "launcher/QVMAN00/menu.h"
#include "launcher/QVMAN00/screen_calls.h"
#include "launcher/QVMAN00/session_guard.h"
#include "launcher/QVMAN00/sign_on.h"
#include "platform/loader/loader.h"
#include "platform/sys/files.h"

namespace qvman00 {
namespace {

constexpr const char* kImages[] = {"QV.BMP", "QV.DLL", "QV.ICN", "QV.RC",
                                   "QV.RES", "VERDE.BMP", "VERMELHO.BMP"};

// Folders are tested by making them current. C:\QV itself is never created:
// a workstation without it is not set up.
void CreateLocalFolders(MainState& s) {
  s.stop_flag = '0';
  if (qv::sys::ChangeFolder("C:\\QV") != 0) {
    s.stop_flag = '1';
    return;
  }
  for (const char* folder : {"C:\\QV\\TMP", "C:\\QV\\TXT", "C:\\QV\\XML"}) {
    if (qv::sys::ChangeFolder(folder) != 0 && qv::sys::MakeFolder(folder) != 0) {
      s.stop_flag = '1';
      return;
    }
  }
  if (qv::sys::ChangeFolder("C:\\QV\\IMG") == 0) return;
  if (qv::sys::MakeFolder("C:\\QV\\IMG") != 0) {
    s.stop_flag = '1';
    return;
  }
  // Only a newly made image folder gets the images; a copy that fails is
  // not looked at.
  for (const char* image : kImages) {
    qv::sys::CopyFile(std::string("C:\\QV\\PRG\\") + image, std::string("C:\\QV\\IMG\\") + image);
  }
}

void BuildPaths(MainState& s) {
  qv::common::BuildDataPaths(s.data_root, s.menu_user_path, qv::records::menu_user::kSuffix);
  qv::common::BuildDataPaths(s.data_root, s.report_user_path, qv::records::report_user::kSuffix);
  for (int t = 0; t < kTableCount; ++t) {
    const std::string suffix = "\\QV\\DTA\\TAB0" + std::to_string(t + 1) + ".INI";
    qv::common::BuildDataPaths(s.data_root, s.table_paths[t], suffix);
  }
}

// A status above "2" on this file goes to the error report, which ends the
// run. A file without record 1 gives "2": the factor is then 1.0000, as for
// ten zeros, since the modules divide by it.
void ReadValueFactor(MainState& s) {
  if (qv::sys::FileExists(s.config.path()) != 0) return;
  s.config.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  namespace cfg = qv::records::local_config;
  s.config.set_relative_key(cfg::kRecordNumber);
  const qv::rf::Status read = s.config.ReadKey();
  if (read.ok()) std::memcpy(s.value_factor, s.config.record() + cfg::kFactor, cfg::kFactorWidth);
  if (!read.ok() || std::memcmp(s.value_factor, "0000000000", 10) == 0) {
    std::memcpy(s.value_factor, "0000010000", 10);
  }
  s.config.Close();
}

// The data root's \QV stays the current folder for the rest of the run.
bool CheckDataRootOnline(MainState& s) {
  const int n = qv::common::DataRootLength(s.data_root);
  return qv::sys::ChangeFolder(std::string(s.data_root, n) + "\\QV") == 0;
}

// True when the program ends: the registry agreed, or the forms run-time
// failed the calls that showed its refusal, so the user could not have
// chosen anything else.
bool EndMainProgram(MainState& s) {
  s.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMANAS", {});
  s.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMANPS", {});
  if (AskRunRegistry(s)) return true;
  return FormsFailed(s);
}

}  // namespace

void MainProcedure(MainState& s, qv::frame::Params&) {
  CallRunRegistry(s, "INI");
  if (std::memcmp(s.session_guard, "NAO", 3) == 0) return;

  // One item, the stop flag, by reference.
  s.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMANSC.DLL", {{&s.stop_flag, 1}});
  if (s.stop_flag == '1') return;

  CreateLocalFolders(s);
  if (s.stop_flag == '1') return;

  qv::common::ReadDataRoot(s.ini, s.data_root);
  BuildPaths(s);
  ReadValueFactor(s);

  const bool started = s.dialog.StartDialog(screen::SetStartingValues);
  s.return_code = s.dialog.return_code();
  if (!started) return;

  if (!CheckDataRootOnline(s)) {
    // Whatever option this call returns, the program ends.
    ShowError(s, "Sistema Off-Line");
    return;
  }

  if (qv::sys::FileExists(std::string_view(s.menu_user_path, kPathWidth)) != 0) {
    if (!IsAdministratorName(s.screen + screen::kUser)) {
      ShowNotice(s, "Usuário não autorizado");
      return;
    }
    CreateUserFiles(s);
  }

  // Calls a killed program owed: made now, and those that may be missing said.
  if (!qv::common::SettleOwedCallsAndTell(s.dialog, s.data_root, &s.return_code)) return;

  for (;;) {
    RunMenuLoop(s);
    if (EndMainProgram(s)) return;
  }
}

}  // namespace qvman00
