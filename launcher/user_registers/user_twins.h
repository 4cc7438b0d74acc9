// The two user registers are one program with two sets of parameters:
//
//                      QVMAN17                     QVMAP25
//   users of           the main menu               the report menu
//   called by          main menu "R"               report launcher "U"
//   user file          \QV\DTA\QVMAN00.DTA         \QV\DTA\QVMAP00.DTA
//   record             MenuUserRecord, 37 bytes    ReportUserRecord, 50 bytes
//   rights             17                          30
//   data block         210, version 53             222, version 54
//   protected rule     administrator flag at 209   right 21 stored "1"/"0"
//                      "1"/"0", not stored
//   no QVMAN.INI       data root "C:"              returns at once, unseen
//   file statuses      ShowReadError's table       the file-status texts
//
// The protected accounts are "ADMIN" (five blanks behind it) and
// "SUPERVISOR", exact case over the ten bytes of the key.
#pragma once

#include <cstdint>

#include "platform/recfile/recfile.h"

namespace user_registers {

struct UserRegisterTwin {
  const char* program;     // "QVMAN17"
  const char* definition;  // "C:\QV\PRG\QVMAN17"
  std::uint32_t version;
  int block_size;
  qv::rf::FileDescriptor (*descriptor)();
  const char* file_suffix;  // the user file under the data root
  const char* file_label;   // its name in ShowReadError's text
  int record_length;
  int right_count;
  // QVMAN17: the administrator flag in the block (offset), -1 for none.
  int admin_flag_at;
  // QVMAP25: the right that follows the protected accounts (1-based), 0 for none.
  int protected_right;
  // QVMAP25 ends without a data root instead of taking "C:".
  bool needs_data_root;
  // QVMAN17 answers file statuses through ShowReadError.
  bool shows_read_error;
};

extern const UserRegisterTwin kMenuUsers;    // QVMAN17
extern const UserRegisterTwin kReportUsers;  // QVMAP25

}  // namespace user_registers
