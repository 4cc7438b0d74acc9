// QVMAP02, the account movement entry: its working storage and its routines,
// one source file per routine group, each in the order the behaviour runs:
//   main.cc           the working storage, start-up (data root, paths, first
//                     form call, the account and person files created when
//                     missing and opened for input), the account's choice
//                     ("SELECAO1", its movement file opened for update,
//                     "SELECAO2") and the menu ("SELECAO3")
//   initial_block.cc  the data block's starting values, the emptied list
//   lines.cc          "A" include ("INCLAN1", "INCLAN3") and "B" alter or
//                     delete ("ALTLAN1", "ALTLAN3"), each with its audit line
//   person_search.cc  "2" in "INCLAN1"/"ALTLAN1": the person by code or by
//                     the beginning of the name
//   handover.cc       "L": the account's open credits handed to QVMAN18 and
//                     the lines summed marked handed over
//   entry_rules.cc    the rules: dates, the search text's code, the audit
//                     text, what the hand-over takes
//
//   "SELECAO3" (the menu, again after each task):
//   "A" include    "B" alter or delete    "L" hand-over    "Z" the end
//   other: the menu again
//
// Only a class "0" read is a line or an account read; a locked line says
// "Registro bloqueado" and the menu follows, without audit. The audit line
// follows the write, rewrite or delete that took effect. A failed form call
// abandons the step it was in (its lock released, nothing stored, no audit)
// and ends the dialogue.
#pragma once

#include <functional>
#include <string>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/register_screen.h"
#include "common/records/operation_account_record.h"
#include "finance/movements/layout.h"
#include "platform/recfile/recfile.h"

namespace qvmap02 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;
inline constexpr char kPayablesPath[] = "C:\\QV\\PRG\\QVMAN18.DLL";

struct EntryState : qv::frame::ProgramState {
  EntryState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char person_path[kPathWidth];    // \QV\DTA\QVMAN12.DTA
  char account_path[kPathWidth];   // \QV\DTA\QVMAN09.DTA
  char movement_path[kPathWidth];  // \QV\DTA\MN<code>.DTA

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;        // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile persons;    // FORNECE, for input for the whole run
  qv::rf::RecordFile accounts;   // BANCO, for input for the whole run
  qv::rf::RecordFile movements;  // CAIXA, for update from the account's choice

  // The account chosen, as read at its choice (the hand-over's owner).
  char account[qv::records::kOperationAccountRecordLength];
};

class MovementEntry : qv::common::RegisterScreen {
 public:
  MovementEntry(EntryState& s, qv::frame::Params& p)
      // No screen state in this block: SetState is never called.
      : RegisterScreen(s.dialog, s.return_code, 1), s_(s), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  char* line() { return s_.data + kLine; }
  char* user() { return p_.item(1); }
  std::string_view account_code() const { return {s_.account, 6}; }

  // main.cc
  bool ChooseAccount();
  void Menu();
  // initial_block.cc
  void ClearPersonList();
  // lines.cc
  void Include();
  void AlterOrDelete();
  void Audit(std::string_view prefix, const char* record);
  // The store and, when it took effect, its audit line, as one run; the
  // line's lock is released after it. The store's status, or the commit's.
  qv::rf::Status StoreAudited(const std::function<qv::rf::Status()>& store, std::string_view prefix,
                              const char* record);
  // person_search.cc
  void PersonSearch();
  bool SetPerson(std::string_view code6);
  // handover.cc
  void HandOver();

  EntryState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvmap02
