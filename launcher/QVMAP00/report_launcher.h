// QVMAP00, the report launcher: the second program of a workstation, which
// the main program starts after each good sign-on with the signed-on user on
// its command line. Its working storage and its three named steps, in the
// order they run:
//
//   ReportMenuProcedure  start-up and the menu loop:
//     1  the user: the first ten characters of the command line after its
//        leading blanks (TakeCommandLineUser)
//     2  the main program that started this process must confirm that user
//        through the sign-on channel (common/signon_channel); any other answer
//        ends at once: no form, no message, the user file never opened
//     3  C:\QV\PRG\QVMAN.INI must exist and hold a line (the data root);
//        otherwise the launcher ends at once, no form, no message
//     4  the user file's name: the data root up to its first blank and
//        \QV\DTA\QVMAP00.DTA
//     5  the first form call (control value "N"); a failure ends after
//        "Dialog Error", the user file never opened
//     6  LoadReportRights; a user who may not use the launcher ends it
//     7  the calls to outside programs that a killed program owed, made now;
//        each that may be missing said (common/owed/owed_calls.h)
//     8  the menu (kind "1", "SHOW-GERAL"), then RunReportOption for each
//        letter until "Z"; any other code shows the menu again
//   LoadReportRights  the user file opened for update, one read by the user
//        name without a lock, closed (report_options.h for the rule)
//   RunReportOption  one letter: the channel asked again, the right, then
//        common/module_launch's CheckModuleAndCall with the option's items
//
// The user is asked for again before every option: a later sign-on of
// another user, a sign-off or the end of the main program leaves the launcher
// without its confirmation, and it then runs nothing more and ends. Nothing
// on the command line, in a setting or in a file stands in for the channel.
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "launcher/QVMAP00/screen_block.h"
#include "platform/recfile/recfile.h"

namespace qvmap00 {

struct LauncherState : qv::frame::ProgramState {
  LauncherState();

  char screen[screen::kSize];
  qv::dialog::Dialog dialog;

  // Declared in this order, which the close-all follows.
  qv::rf::RecordFile ini;    // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile users;  // USUARIOS: the report-menu user file

  char user[10];  // the command line's user; passed to the options that take it
  char data_root[50];
  char user_file[100];
  char end_flag = '0';
};

// The ten bytes of the user from a command line: leading blanks skipped, the
// next ten characters, blank-filled; ten blanks for an empty line.
void TakeCommandLineUser(std::string_view command_line, char* user10);

void ReportMenuProcedure(LauncherState& s, qv::frame::Params& params);
void LoadReportRights(LauncherState& s);
void RunReportOption(LauncherState& s, char letter);

}  // namespace qvmap00
