#include "launcher/QVMAP00/report_launcher.h"

#include <cstring>
#include <vector>

#include "common/data_paths.h"
#include "common/owed/owed_calls.h"
#include "common/dialog/dispatch.h"
#include "common/module_launch/module_launch.h"
#include "common/records/report_user_record.h"
#include "common/signon_channel/channel_client.h"
#include "launcher/QVMAP00/report_options.h"

namespace qvmap00 {
namespace {

namespace ru = qv::records::report_user;

bool Confirmed(const LauncherState& s) {
  return qv::signon::ConfirmSignedOnUser(s.user) == qv::signon::Confirmation::kConfirmed;
}

void Call(LauncherState& s) { s.return_code = s.dialog.CallDialog("SHOW-GERAL"); }

// ReportCallParameters: the launcher's own user item, by reference, for the
// options that take it; no item for the others.
std::vector<qv::loader::Item> ReportCallParameters(LauncherState& s, const ReportOption& option) {
  if (!option.passes_user) return {};
  return {{s.user, sizeof s.user}};
}

// Kind "1", "SHOW-GERAL": the menu with the message text as it is.
void ShowMenu(LauncherState& s) {
  s.screen[screen::kKind] = '1';
  Call(s);
}

}  // namespace

LauncherState::LauncherState()
    : dialog({screen::kDefinition, screen::kVersion, 'N', screen::kLeaveCode, screen::kAction,
              screen::kMessage, screen::kMessageWidth},
             screen, screen::kSize),
      ini(qv::common::DataRootDescriptor()),
      users(ru::Descriptor()) {
  screen::SetStartingValues(screen);
  std::memset(user, ' ', sizeof user);
  qv::common::InitialDataRoot(data_root);
  std::memset(user_file, ' ', sizeof user_file);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &users});
}

void TakeCommandLineUser(std::string_view command_line, char* user10) {
  std::memset(user10, ' ', 10);
  const std::size_t first = command_line.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::string_view name = command_line.substr(first, 10);
  std::memcpy(user10, name.data(), name.size());
}

void ReportMenuProcedure(LauncherState& s, qv::frame::Params& params) {
  TakeCommandLineUser(params.command_line(), s.user);
  if (!Confirmed(s)) return;

  // No default data root: without one the launcher has no user file to read.
  if (qv::common::ReadDataRoot(s.ini, s.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s.data_root, s.user_file, ru::kSuffix);
  s.users.set_path(std::string_view(s.user_file, sizeof s.user_file));

  const bool started = s.dialog.StartDialog(screen::SetStartingValues);
  s.return_code = s.dialog.return_code();
  if (!started) return;

  LoadReportRights(s);
  if (s.end_flag == '1') return;
  // Calls a killed program owed: made now, and those that may be missing said.
  if (!qv::common::SettleOwedCallsAndTell(s.dialog, s.data_root, &s.return_code)) return;

  ShowMenu(s);
  std::vector<qv::dialog::DispatchStep> steps;
  for (char letter = 'A'; letter <= 'U'; ++letter) {
    steps.push_back({letter, [&s, letter] { RunReportOption(s, letter); }});
  }
  qv::dialog::DispatchLoop(s.dialog, steps, [&s] { ShowMenu(s); });
}

void LoadReportRights(LauncherState& s) {
  s.end_flag = '0';
  // The statuses of the open and the close are kept and not looked at; a
  // failed open shows in the read's status.
  s.users.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  char* rec = s.users.record();
  std::memset(rec, ' ', ru::kLength);
  std::memcpy(rec + ru::kUser, s.user, ru::kUserWidth);
  const qv::rf::Status read =
      s.users.is_open() ? s.users.ReadKey(/*lock=*/false) : s.users.status();
  const RightsOutcome outcome = ReportRightsFor(s.user, read, rec, s.screen + screen::kRights);
  if (outcome == RightsOutcome::kNotAllowed) s.end_flag = '1';
  if (s.users.is_open()) s.users.Close();
}

void RunReportOption(LauncherState& s, char letter) {
  // The main program must still confirm this user; otherwise the launcher
  // works for nobody and ends without a form call.
  if (!Confirmed(s)) {
    s.dialog.set_action(screen::kLeaveCode);
    return;
  }
  const ReportOption* option = OptionOf(letter);
  if (s.screen[screen::kRights + (letter - 'A')] != '1') {
    s.dialog.PutMessage("Usuário não autorizado");
    s.screen[screen::kKind] = 'X';
    Call(s);
    ShowMenu(s);
    return;
  }
  const qv::common::MenuScreen menu{s.dialog, screen::kKind, [&s] { Call(s); }};
  qv::common::CheckModuleAndCall(menu, option->program, ReportCallParameters(s, *option),
                                 s.return_code);
}

}  // namespace qvmap00
