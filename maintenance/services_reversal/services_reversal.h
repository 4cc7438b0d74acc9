// QVMAN11, the services reversal: its working storage and its routines.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    vehicles (QVMAN01.DTA): vehicle step; the run, with lock
//   SERVICO    services (QVMAN03.DTA): service search and look-up
//   MOVIMENTO  postings (QVMAN05.DTA): the candidates; the run, with lock
//   BANCO      operating accounts (QVMAN09.DTA): the movements taken back
//   CAIXA      account movements (MN<code>.DTA): one per operation
//   ACUMULA    monthly totals (QVMAN23.DTA): the run
//   the work file C:\QV\TMP\QVMAN19.TMP: the candidates, QVMAN19, the run
// Every file is opened for one step and closed at its end.
//
// Sources, in the order the behaviour runs:
//   main.cc          entry, start-up, the dialogue and the candidates
//   reversal_run.cc  the reversal of the marked postings
//   rules.cc         the vehicle's give-back (rules.h)
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "maintenance/services_reversal/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman11 {

struct ReversalState : qv::frame::ProgramState {
  ReversalState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char service_path[100];
  char posting_path[100];
  char account_path[100];
  char totals_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile services;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile movements;
  qv::rf::RecordFile totals;
  qv::rf::RecordFile work;

  char vehicle[542];  // the chosen vehicle
  char service[117];  // the chosen service; code blank for all services
};

class ServicesReversal {
 public:
  ServicesReversal(ReversalState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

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

}  // namespace qvman11
