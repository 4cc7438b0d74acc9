// QVMAN10, the services posting: its working storage and its routines.
//
// The working storage (PostingState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload, so every
// call starts from the initial values. Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    vehicles (QVMAN01.DTA): vehicle step; the run, with lock
//   SERVICO    services (QVMAN03.DTA): service step; the run
//   HORAS      hour types (QVMAN06.DTA): the hour-type step
//   MOVIMENTO  postings (QVMAN05.DTA): the run
//   CAIXA      account movements (MN<code>.DTA): the run, one per operation
//   BANCO      operating accounts (QVMAN09.DTA): operations and their check
//   OPERACAO   vehicle operations (QVMAN10.DTA): the operations look-up
//   ACUMULA    monthly totals (QVMAN23.DTA): the run
// Every data file is opened for one step and closed at its end.
//
// Sources, in the order the behaviour runs:
//   main.cc          entry, start-up, the vehicle cycle and the service cycle
//   posting_run.cc   the posting run after "INCLUIR"
//   payable.cc       the amount owed handed to QVMAN18
//   rules.cc         the rules over records and values (rules.h)
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/posting/operations.h"
#include "common/posting/payable_handover.h"
#include "maintenance/services_posting/layout.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qvman10 {

struct PostingState : qv::frame::ProgramState {
  PostingState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char service_path[100];
  char hour_type_path[100];
  char posting_path[100];
  char account_path[100];
  char operation_path[100];
  char totals_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile services;
  qv::rf::RecordFile hour_types;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile movements;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile operations;
  qv::rf::RecordFile totals;

  char vehicle[542];  // the vehicle working copy
  char service[117];  // the service working copy
  qv::posting::FoundOperations found;
  // Amount owed, in cents (9(9)V99): zero when a vehicle is taken, grown by
  // each posting written for it.
  qv::sys::Wide amount_owed;
  // Its hand-over to QVMAN18, owed from the first posting of the step that
  // commits until the user leaves the step.
  qv::posting::PayableHandover handover;
};

// Where the operation steps find this block's fields.
inline constexpr qv::posting::OperationSlotPlaces kSlotPlaces{kPlate, kDate, kSlotCodes,
                                                              kSlotNames};

class ServicesPosting {
 public:
  ServicesPosting(PostingState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

  // The start-up's paths: the data root and the paths of the shared files.
  void BuildPaths();
  // The posting run after "INCLUIR". Public for the benchmark, which runs it
  // over its files without screens.
  void PostingRun();

 private:
  char* db() { return s_.data; }

  // Form calls; each keeps the run-time's return code as the program's.
  // False when the call failed: the dialogue then ends, no step follows.
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool Failed() const { return d_.error_code() != 0; }
  char action() const { return d_.action(); }

  // main.cc
  void Dialogue();
  bool ServiceCycle();
  // False when nothing may be posted: the hour type is not on file or its
  // file failed (the message shown), or a form call failed.
  bool TakeHourRate();
  // payable.cc
  void PayableHandover();

  PostingState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

// The data block's starting values: text blank, numbers zero, the garages,
// the kind and the executor "0".
void SetStartingValues(char* data);

}  // namespace qvman10
