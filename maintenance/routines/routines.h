// QVMAN04, the routine register: the maintenance routine lines of each
// service (QVMAN04.DTA), with their code-table codes and intervals.
//
// Entered from the main menu (letter "D") with the user (10 characters).
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   SERVICO    services (QVMAN03.DTA): created empty at start; only read
//   ROTINA     routine lines (QVMAN04.DTA): created empty at start (first);
//              the routine step reads it, the store goes through
//              common/maintenance
//   TAB1-TAB3  the code tables TAB01.INI to TAB03.INI: the six code lists
//
// Sources: main.cc (entry, start-up, dispatch, the general screen, the
// service search), routine_step.cc (action "3"), code_lists.cc (the six
// lists and their positions), store.cc ("A", "B", "C"), rules.cc.
#pragma once

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "maintenance/routines/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman04 {

struct RoutineState : qv::frame::ProgramState {
  RoutineState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char service_path[100];
  char routine_path[100];
  char table_path[3][100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile services;
  qv::rf::RecordFile routines;
  qv::rf::RecordFile tab1, tab2, tab3;
  qv::rf::RecordFile& table(int t) { return t == 0 ? tab1 : t == 1 ? tab2 : tab3; }
  qv::common::Maintenance maintenance;
};

class RoutineRegister {
 public:
  RoutineRegister(RoutineState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* user() const { return p_.item(1); }
  char* db() { return s_.data; }
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool failed() const { return d_.error_code() != 0; }

  // main.cc
  void ResetRoutineScreen();
  void SearchServiceRows();
  void ClearRoutineRows();
  // routine_step.cc
  void ShowRoutineLine();
  bool RoutineStep();
  bool ReadServiceForRoutine();
  void ListServiceRoutines();
  // code_lists.cc
  void ClearCodeLists();
  void LoadRoutineCodeTable(char type);
  void LocateRoutineCodes(char type);
  // store.cc
  void IncludeRoutineLine();
  void AlterRoutineLine();
  void DeleteRoutineLine();

  RoutineState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman04
