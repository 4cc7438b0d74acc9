// QVMAP20, the person register: its working storage and its routines, one
// source file per routine group, each in the order the behaviour runs:
//   main.cc           the working storage, start-up (data root, paths, the
//                     account and vehicle-operation files created when
//                     missing, first form call, the person file opened for
//                     the whole run), the dialogue and the end of the run
//   initial_block.cc  the data block's starting values
//   general.cc        "LIMPAR": the form cleared, no person shown
//   search.cc         "B" the next code, "C" the search by name or number
//   person_screen.cc  the read step of the person whose code is on the form,
//                     "L" the call of QVMAP16
//   store.cc          "F", "G", "H" through common/maintenance, with the file
//                     held open and the lock held across the read step
//   listings.cc       "I" every person, "O" the person's accounts
//   person_rules.cc   the rules: number search, pick-list rows, the read
//                     step's procedures
//
//   "DESABILITAR" (each cycle):
//   "Z"  the end
//   "I"  the listing of every person       "B"  the next code
//   "C"  the search                        other: the read step of the code on
//                                          the form (none for 000000)
//   after the read step:
//   "J"  the lock released, "LIMPAR"
//   "L"  QVMAP16 with the code, then the read step again
//   "O"  the person's accounts listed, then the read step again
//   "F"  insert (only after a read that found no person for that code)
//   "G"  change, "H" delete (only after a read that found the person, for
//        the code still on the form)
//   other: the lock released, the next cycle
//
// Only a class "0" read shows a person; a locked or failing read shows
// nothing of the record and says why through the run-time's message call.
// A failed form call ends the dialogue.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "platform/recfile/recfile.h"
#include "registers/persons/layout.h"

namespace qvmap20 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;
inline constexpr char kPersonModulePath[] = "C:\\QV\\PRG\\QVMAP16.DLL";

extern const qv::common::MaintainedRecord kPersonMaintenance;

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char person_path[kPathWidth];     // \QV\DTA\QVMAN12.DTA
  char operation_path[kPathWidth];  // \QV\DTA\QVMAN10.DTA
  char account_path[kPathWidth];    // \QV\DTA\QVMAN09.DTA

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;         // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile persons;     // FORNECE, open for update for the whole run
  qv::rf::RecordFile accounts;    // BANCO, open while the account listing runs
  qv::rf::RecordFile operations;  // OPERACAO, the same

  // The outcome of the last read step: the code it read and whether it found
  // the person (state "4") or not (state "3").
  char read_code[6];
  bool read_found = false;

  qv::common::Maintenance maintenance;
};

class PersonRegister : qv::common::RegisterScreen {
 public:
  PersonRegister(RegisterState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kState), s_(s), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  char* user() { return p_.item(1); }
  char* form_code() { return s_.data + kPerson; }

  // main.cc
  void Dialogue();
  // The steps after the read step, for the code it ended with.
  void AfterReadStep(char code);
  // general.cc
  void Clear();
  // search.cc
  void NextPersonCode();
  void FindPersons();
  // person_screen.cc
  char ReadPerson();
  void ClearPickList();
  void CallPersonModule();
  // store.cc
  void IncludePerson();
  void AlterPerson();
  void DeletePerson();
  // listings.cc
  void ListPersons();
  void ListPersonAccounts();

  RegisterState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvmap20
