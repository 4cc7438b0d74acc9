// QVMANSC: the entry and SetupMain, its twelve steps in the order they run.
#include <cstring>

#include "common/data_paths.h"
#include "platform/net/update_settings.h"
#include "platform/sys/dates.h"
#include "platform/sys/files.h"
#include "setup/QVMANSC/rules.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

// Steps 9 to 11: the daily gate, the update screen and the update loop.
void RunUpdate(SetupState& s) {
  RemoveStagingFiles();
  ReadWorkingValues(s);
  if (std::memcmp(s.check_date, s.today, 8) == 0) return;
  StartSetupForm(s);
  RunProcedure(s, "INI-TELA");
  // A batch counts as arrived once downloaded, installed or not, so its
  // number is stored and the next one asked for, up to the number one start
  // may fetch; then the check date goes back, and the next start goes on.
  qv::net::UpdateServerSettings limits;
  qv::net::ReadUpdateLimits(&limits);
  for (int fetched = 0;; ++fetched) {
    if (fetched == limits.max_batches) {
      RestoreCheckDate(s);
      return;
    }
    if (!DownloadUpdateBatch(s)) return;
    StoreBatchNumber(s);
  }
}

void SetupMain(SetupState& s, qv::frame::Params& p) {
  // 1.
  s.stop_flag = '0';
  s.line_written = false;
  // 2. The log first: a log that cannot be made stops everything.
  OpenLog(s);
  // 3.
  std::memcpy(s.today, DdMmYyyy(qv::sys::Today()).data(), 8);
  // 4 to 11; the end step runs whatever happened.
  [&] {
    if (qv::sys::FileExists(qv::common::kDataRootPath) != 0) {
      FirstInstallation(s);
      if (s.stop_flag == '1') return;
    }
    // 5.
    if (qv::common::ReadDataRoot(s.ini, s.data_root) != qv::common::DataRootSource::kFromFile) {
      WriteLogLine(s, kNoMappingFile);
      s.stop_flag = '1';
      return;
    }
    // 6.
    CreateConfigWhenMissing(s);
    // 7.
    if (!MarkerExists(std::string_view(s.data_root, qv::common::DataRootLength(s.data_root)))) {
      AskServerPath(s);
      if (s.stop_flag == '1') {
        WriteLogLine(s, kNoMapping);
        return;
      }
    }
    // 8 to 11.
    RunUpdate(s);
  }();
  // 12.
  CloseLog(s);
  ImportValueFiles(s);
  if (!s.line_written) qv::sys::DeleteFile(kLogPath);
  *p.item(1) = s.stop_flag;
}

// The main program passes the stop flag only; the other two items of the
// parameter list may be absent, and no step touches them.
constexpr qv::frame::ItemDecl kItems[] = {{1}, {4, true}, {4, true}};

}  // namespace
}  // namespace qvmansc

QV_MODULE(QVMANSC, qvmansc::SetupState, qvmansc::SetupMain, qvmansc::kItems)
