// QVMAN06, the manual stock entry: its working storage and its routines.
//
// The working storage (EntryState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload, so every
// call starts from the initial values. Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   PRODUTO    items (QVMAN02.DTA): the search and the load for input, the
//              entry for update, with the item's lock from its read to the
//              release after the stock log
//   RAZAO      the item's ledger (\QV\RAZ\<code>.DTA): inside PostItemLedger
//
// Sources, in the order the behaviour runs:
//   main.cc    entry, start-up, the dispatch, the hand-over to QVMAN18 on leave
//   entry.cc   the entry ("A"): checks, stock update, rewrite, ledger, log
//   rules.cc   the rules over records and values (rules.h)
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/owed/owed_calls.h"
#include "maintenance/stock_entry/layout.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qvman06 {

struct EntryState : qv::frame::ProgramState {
  EntryState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char item_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
  qv::rf::RecordFile ledger;

  // EntryValueTotal, 9(9)V99: every entry made adds its value; it is handed
  // to QVMAN18 on leave when it is not zero.
  char entry_value_total[11];
  // The hand-over of the total, owed from the first entry's run on.
  qv::common::HeldCall handover;
};

class StockEntry {
 public:
  StockEntry(EntryState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* user() const { return p_.item(1); }
  qv::sys::Wide factor() const { return qv::sys::ReadDigits(p_.item(2), 10); }
  char* db() { return s_.data; }
  bool Failed() const { return d_.error_code() != 0; }

  void ResetEntryScreen();
  // entry.cc
  void PostStockEntry();
  // main.cc
  void OweHandover(const qv::sys::Wide& total);
  void PayableHandover();

  EntryState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

// The data block's starting values: text blank, numbers zero (the item
// image's numbers, the count, cost, quantity, date, garage "0", invoice).
void SetStartingValues(char* data);

}  // namespace qvman06
