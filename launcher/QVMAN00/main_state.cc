/*
 * Sets up the main program's storage before any start-up step runs, and keeps the signed-on user
 * in step with the channel. The constructor declares the files and fills the fixed-width fields,
 * which carry no terminating null, so each is set to its full size.
 */
#include "launcher/QVMAN00/main_state.h"

#include <cstring>

#include "common/data_paths.h"
#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "platform/sys/fields.h"

namespace qvman00 {
namespace {

qv::rf::FileDescriptor ConfigDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "QVMAN.DTA";
  d.organization = qv::rf::Organization::kRelative;
  d.record_length = 28;
  d.has_status_item = false;
  return d;
}

}  // namespace

MainState::MainState()
    : dialog({screen::kDefinition, screen::kVersion, 'N', screen::kLeaveCode, screen::kOption,
              screen::kMessage, screen::kMessageWidth},
             screen, screen::kSize),
      ini(qv::common::DataRootDescriptor()),
      menu_users(qv::records::menu_user::Descriptor()),
      report_users(qv::records::report_user::Descriptor()),
      config(ConfigDescriptor()) {
  screen::SetStartingValues(screen);
  files.Declare({&ini, &menu_users, &report_users, &config});
  // Only the two local files get their paths here. The shared paths stay blank until BuildPaths
  // derives them from the data root.
  ini.set_path(qv::common::kDataRootPath);
  config.set_path("C:\\QV\\PRG\\QVMAN.DTA");
  qv::common::InitialDataRoot(data_root);
  std::memset(menu_user_path, ' ', sizeof menu_user_path);
  std::memset(report_user_path, ' ', sizeof report_user_path);
  std::memset(table_paths, ' ', sizeof table_paths);
  std::memset(signed_on_user, ' ', sizeof signed_on_user);
  std::memcpy(value_factor, "0000000000", sizeof value_factor);
  std::memset(session_guard, ' ', sizeof session_guard);
  stop_flag = '0';
}

void SetSignedOnUser(MainState& s, const char* user10) {
  std::memcpy(s.signed_on_user, user10, sizeof s.signed_on_user);
  // The channel is told after the copy, so it receives the new name and not the one before.
  s.channel.SetSignedOnUser(s.signed_on_user);
}

}  // namespace qvman00
