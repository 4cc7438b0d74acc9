// QVMAN09, the parts reversal: its working storage and its routines.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    vehicles (QVMAN01.DTA): vehicle step; the run, with lock
//   PRODUTO    items (QVMAN02.DTA): item step; the run, with lock
//   MOVIMENTO  postings (QVMAN05.DTA): the candidates; the run, with lock
//              (a second handle for the reading reset of the earlier posting)
//   TANQUE     tank readings (QVMAN24.DTA): the run
//   the work file C:\QV\TMP\QVMAN19.TMP: the candidates, QVMAN19, the run
//   BANCO      operating accounts (QVMAN09.DTA): the movements taken back
//   CAIXA      account movements (MN<code>.DTA): one per operation
//   RAZAO      the item's ledger (\QV\RAZ\<code>.DTA): the run
//   ACUMULA    monthly totals (QVMAN23.DTA): the run
// Every file is opened for one step and closed at its end.
//
// Sources, in the order the behaviour runs:
//   main.cc          entry, start-up, the dialogue and the candidates
//   reversal_run.cc  the reversal of the marked postings
//   rules.cc         the vehicle's and the item's give-back (rules.h)
#pragma once

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "maintenance/parts_reversal/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman09 {

struct ReversalState : qv::frame::ProgramState {
  ReversalState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char item_path[100];
  char posting_path[100];
  char tank_path[100];
  char account_path[100];
  char totals_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile items;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile links;  // postings again: the earlier posting's reset
  qv::rf::RecordFile tank;
  qv::rf::RecordFile work;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile movements;
  qv::rf::RecordFile ledger;
  qv::rf::RecordFile totals;

  char vehicle[542];  // the chosen vehicle
  char item[655];     // the chosen item; code blank for all items
};

class PartsReversal {
 public:
  PartsReversal(ReversalState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();
  void BuildPaths();
  // The reversal of the marked candidates. Public for the benchmark.
  void ReversalRun();

 private:
  bool Failed() const { return d_.error_code() != 0; }
  void Dialogue();
  void BuildCandidates();

  ReversalState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman09
