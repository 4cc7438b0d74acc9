// QVMAP19, the employee register: its working storage and its routines, one
// source file per routine group, each in the order the behaviour runs:
//   main.cc           the working storage, start-up (data root, "C:" when
//                     QVMAN.INI is missing; the employee file created when
//                     missing, first form call, the file open for the whole
//                     run), the dispatch and the end of the run
//   initial_block.cc  the data block's starting values
//   general.cc        "A" the initial state, "J" the lock released, and the
//                     screen again for a code no step handles
//   search.cc         "B" the next code, "C" the name search
//   employee_screen.cc "D"/"E" the read with lock and the photo test, "K"
//                     the photo, "L" the document archive
//   store.cc          "F", "G", "H" through common/maintenance, with the file
//                     held open; "H" removes the photo
//   listing.cc        "I" the listing of every employee
//   employee_rules.cc the rules: photo path, listing line, pick-list rows
//
// Every action ends with "SHOW-GERAL" in the state it leaves. Only a class
// "0" read is an employee read: a locked or failing read shows nothing of
// the record and says why through the run-time's message call. "G" and "H"
// act only in state "4" for the code read; "F" stores the form's employee
// once a read (or "B") showed one, and the file refuses a code on file. A
// failed form call ends the run.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "platform/recfile/recfile.h"
#include "registers/employees/layout.h"

namespace qvmap19 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;
inline constexpr char kArchivePath[] = "C:\\QV\\PRG\\QVMAP17.DLL";

extern const qv::common::MaintainedRecord kEmployeeMaintenance;

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char employee_path[kPathWidth];  // \QV\DTA\QVMAN20.DTA

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;        // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile employees;  // FUNCI, open for update for the whole run

  // The last read of D or E (or the code B proposed): whether there was
  // one, and the not-found mark ("1" when it found no record) that L
  // restores the state from.
  char not_found = '0';
  bool have_read = false;
  char* user = nullptr;  // the caller's item 1, for the audit lines

  qv::common::Maintenance maintenance;
};

// H's step between the employee's delete and its audit line, made once the
// delete is on file (store.cc); `deleted` starts with the employee's code.
void RemovePhoto(RegisterState& s, const char* deleted);

class EmployeeRegister : qv::common::RegisterScreen {
 public:
  EmployeeRegister(RegisterState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kState), s_(s), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  char* user() { return s_.user; }
  char* form_code() { return s_.data + kEmployee; }
  // The state, then "SHOW-GERAL", unless a failed form call is ending the run.
  void Show(char state);

  // main.cc
  void Dispatch();
  // general.cc
  void Initial();
  void Release();
  // search.cc
  void NextCode();
  void FindNames();
  // employee_screen.cc
  void ReadEmployee();
  void ShowPhoto();
  void OpenDocuments();
  // store.cc
  void IncludeEmployee();
  void AlterEmployee();
  void DeleteEmployee();
  // listing.cc
  void ListEmployees();

  RegisterState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvmap19
