// QVMAN33, the parts per service: for the service its caller names, the
// quantity of each part or supply the service uses.
//
// Entered from a module outside the system with ServiceItemsCallParameters:
// item 1 the user (10), item 2 the service code (20), neither changed.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   PRODUTO    items (QVMAN02.DTA): read only, never created
//   RELACAO    the service's items (QVMAN07.DTA): created empty at start by
//              an open for update; stored through common/maintenance
//   IMPRESSORA the spool C:\QV\TMP\QVIMP.LSP (common/print_spool)
//
// Sources: main.cc (entry, start-up, the cycles), cycle.cc (one cycle: the
// item, its relation, the store), listing.cc ("P"), rules.cc.
#pragma once

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/records/service_item_record.h"
#include "maintenance/service_parts/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman33 {

struct PartsState : qv::frame::ProgramState {
  PartsState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char item_path[100];
  char relation_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
  qv::rf::RecordFile relations;

  char chosen[655];  // the chosen item, an empty item when none
  bool on_file = false;  // the relation was on file when the cycle read it
  // The relation the cycle stores, as the maintenance routine's form: the
  // service, the chosen item and the quantity typed. Its messages go to the
  // real screen.
  char relation[qv::records::kServiceItemRecordLength];
  qv::dialog::Dialog relation_form;
  qv::common::Maintenance maintenance;
};

class ServiceParts {
 public:
  ServiceParts(PartsState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* user() const { return p_.item(1); }
  const char* service() const { return p_.item(2); }
  char* db() { return s_.data; }
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);

  // cycle.cc; each false when a form call failed (the cycles then end).
  bool ServiceItemCycle();
  bool ReadChosenItem();
  bool ReadServiceItem(bool* read);
  void ApplyServiceItem();
  // listing.cc
  bool IMPRIME_RELACAO();

  PartsState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman33
