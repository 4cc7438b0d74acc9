// The working storage of QVMAN00, the main program: everything it holds from
// its start to its end. Built with the initial values (blanks, and the values
// the program declares: the data root "C:", the value factor and the password
// "0000000000", the stop flag "0").
#pragma once

#include <map>
#include <string>

#include <memory>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/signon_channel/channel_server.h"
#include "launcher/QVMAN00/screen_block.h"
#include "platform/recfile/recfile.h"

namespace qvman00 {

inline constexpr int kTableCount = 5;
inline constexpr int kPathWidth = qv::common::kDataPathWidth;

struct MainState : qv::frame::ProgramState {
  MainState();

  char screen[screen::kSize];
  qv::dialog::Dialog dialog;

  // Declared in this order, which the close-all follows.
  qv::rf::RecordFile ini;     // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile menu_users;    // USUARIOS: the main-menu user file
  qv::rf::RecordFile report_users;  // USUARIOS2: the report launcher's user file
  qv::rf::RecordFile config;        // C:\QV\PRG\QVMAN.DTA

  char data_root[qv::common::kDataRootWidth];
  char menu_user_path[kPathWidth];
  char report_user_path[kPathWidth];
  char table_paths[kTableCount][kPathWidth];

  // The name of the current good sign-on, blank while nobody is signed on.
  // The modules receive it, the report launcher gets it on its command line.
  char signed_on_user[10];
  char value_factor[10];
  char session_guard[3];  // SessionGuardRequest
  char stop_flag;         // SetupCallParameters

  // Answers the report launchers this program starts; opened at the first
  // start of one.
  qv::signon::ChannelServer channel;

  // Wrong passwords in a row, by user (the ten bytes typed), since this
  // program started; a good sign-on of the user clears them.
  std::map<std::string, int> wrong_passwords;
};

// Every change of the signed-on user goes through here, so that the channel
// always answers for the user the menu works for.
void SetSignedOnUser(MainState& s, const char* user10);

}  // namespace qvman00
