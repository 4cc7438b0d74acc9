// QVMAN14, the item history: its working storage and routines.
//
// The working storage (HistoryState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload. Files in
// the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    vehicles (QVMAN01.DTA): the vehicle step; the listing's vehicles
//   PRODUTO    items (QVMAN02.DTA): the item search and read; the similar group
//   MOVIMENTO  postings (QVMAN05.DTA): the collection
//   the work file C:\QV\TMP\QVMAN14.TMP (work_record.h)
// and the spool, which the listing holds (common/print_spool). The shared
// files are only read, without locks; every file is open only during its step.
//
// Sources, in the order the behaviour runs:
//   main.cc      entry, start-up and the dialogue
//   listing.cc   the listing: the card, the collection, the lines, the totals
//   rules.cc     the rules over records and values (rules.h)
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "maintenance/item_history/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman14 {

struct HistoryState : qv::frame::ProgramState {
  HistoryState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char item_path[100];
  char posting_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile items;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile work;

  char item[655];     // the chosen item
  char vehicle[542];  // the chosen vehicle; a blank plate: all vehicles
};

class ItemHistory {
 public:
  ItemHistory(HistoryState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  const char* factor() const { return p_.item(1); }
  char* db() { return s_.data; }
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool Failed() const { return d_.error_code() != 0; }
  char action() const { return d_.action(); }

  // main.cc
  void BuildPaths();
  void Dialogue();
  // The vehicle of the pass: true when the pass goes on (a vehicle read, or
  // all vehicles), false for a new pass; a failed form call sets Failed().
  bool ChooseVehicle();
  // listing.cc: the whole listing and its hand-off; false when a form call
  // failed (the dialogue then ends).
  bool Listing();

  HistoryState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman14
