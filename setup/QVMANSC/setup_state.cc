// The working storage of a start, and the two ways the set-up form is
// called.
#include <cstring>

#include "common/data_paths.h"
#include "common/records/local_config_record.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

// WriteLogLine fills the record to this length.
qv::rf::FileDescriptor LogDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "LOG_ERRO.TXT";
  d.organization = qv::rf::Organization::kLineSequential;
  d.record_length = 80;
  d.has_status_item = false;
  return d;
}

}  // namespace

SetupState::SetupState()
    : dialog({screen::kDefinition, screen::kVersion, 'N', screen::kLeaveCode, screen::kAction,
              screen::kMessage, screen::kMessageWidth},
             data, screen::kSize),
      ini(qv::common::DataRootDescriptor()),
      config(qv::records::local_config::Descriptor()),
      log(LogDescriptor()) {
  // Blanks make an untouched path field read as an empty path in TypedPath.
  std::memset(data, ' ', sizeof data);
  files.Declare({&ini, &config, &log});
  ini.set_path(qv::common::kDataRootPath);
  config.set_path(qv::records::local_config::kPath);
  log.set_path(kLogPath);
  // This and check_date start out equal, and RunUpdate skips the update when they match, so both
  // must be filled before that test.
  std::memset(today, '0', sizeof today);
  qv::common::InitialDataRoot(data_root);
  std::memset(batch, '0', sizeof batch);
  std::memset(value_file, '0', sizeof value_file);
  std::memset(check_date, '0', sizeof check_date);
}

void StartSetupForm(SetupState& s) {
  s.dialog.StartDialog();
  // The form's return code is passed on to the program state after each call.
  s.return_code = s.dialog.return_code();
}

bool RunProcedure(SetupState& s, std::string_view procedure) {
  s.return_code = s.dialog.CallDialog(procedure);
  // Success rests on the error code, not the return code; Prompt reads the same error code
  // afterwards to tell a failed form from a refused path.
  return s.dialog.error_code() == 0;
}

}  // namespace qvmansc
