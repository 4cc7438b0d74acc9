// QVMAN15, the lists module: its working storage and routines.
//
// The working storage (ListsState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload. Files, in
// the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    vehicles (QVMAN01.DTA)          options 3, 5, 6, 7, 8, K
//   PRODUTO    items (QVMAN02.DTA)             options 1, 2, 3, K
//   SERVICO    services (QVMAN03.DTA)          options 4, 5
//   MOVIMENTO  postings (QVMAN05.DTA)          options 3, 5, K
//   HORAS      hour types (QVMAN06.DTA)        option 4
//   BANCO      operation accounts (QVMAN09.DTA) option 6
//   OPERACAO   vehicle operations (QVMAN10.DTA) option 6
//   FORNECE    persons (QVMAN12.DTA)           option 6
//   FATDAT     vehicle dated entries (QVMAN11.DTA, never created) option 8
//   FEDERA     group dated entries (QVMAN16.DTA, never created)   option 7
//   TAB1..TAB5 the code tables, at start only
//   the export C:\QV\TMP\AGENDA.CSV or FROTA.CSV          options 6, K
// and the spool, which each printed list holds (common/print_spool). The
// shared files are only read, without locks, and are open only during the
// option that uses them.
//
// Sources, in the order the behaviour runs:
//   main.cc            entry, start-up, the option loop and its dispatch
//   item_lists.cc      options 1 and 2: the products and the stock turnover
//   service_list.cc    option 4: the services with their standard hours
//   movement_lists.cc  options 3 and 5: the item and service postings
//   schedule.cc        option 6: the operations schedule AGENDA.CSV
//   dated_lists.cc     options 7 and 8: the dated entries per vehicle
//   csv_viewer.cc      options 9 and A: a logged or imported CSV file
//   fleet_fuel.cc      option K: the fleet fuel export FROTA.CSV
//   rules.cc           lines and figures over records and values (rules.h)
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/listing/listing_rules.h"
#include "common/print_spool/print_spool.h"
#include "maintenance/lists/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman15 {

struct ListsState : qv::frame::ProgramState {
  ListsState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char service_path[100];
  char posting_path[100];
  char item_path[100];
  char hour_path[100];
  char operation_path[100];
  char account_path[100];
  char person_path[100];
  char vehicle_entry_path[100];
  char group_entry_path[100];
  char table_path[5][100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile items;
  qv::rf::RecordFile services;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile hours;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile operations;
  qv::rf::RecordFile persons;
  qv::rf::RecordFile vehicle_entries;
  qv::rf::RecordFile group_entries;
  qv::rf::RecordFile tab1, tab2, tab3, tab4, tab5;
  qv::rf::RecordFile agenda;
  qv::rf::RecordFile frota;
};

// The page of a printed list: the header written advancing two lines (the
// counter then 2), each detail line advancing one, and after the detail line
// that takes the counter above 65 an empty line with a page advance and the
// header again.
class ListPage {
 public:
  ListPage(qv::common::PrintSpool& spool, std::string header)
      : spool_(spool), header_(std::move(header)) {}
  void Heading();
  void Detail(std::string_view line);
  // A totals line: advancing one line, not counted.
  void Extra(std::string_view line);

 private:
  qv::common::PrintSpool& spool_;
  std::string header_;
  qv::common::LineCounter counter_{65};
};

class Lists {
 public:
  explicit Lists(ListsState& s) : s_(s), d_(s.dialog) {}

  void Run();

 private:
  char* db() { return s_.data; }
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool Failed() const { return d_.error_code() != 0; }
  // After a pass a shared file ended early: the file-failure text.
  void ReportFailure(const qv::listing::PassFailure& run);
  // The spool opened for a list, or the busy message; false: nothing to do.
  bool OpenSpool(qv::common::PrintSpool& spool);
  void HandOff(qv::common::PrintSpool& spool, const qv::listing::PassFailure& run);
  // A random read by the prime key, the record area cleared first: true
  // only for a record read; a status above "2" is kept in `run`.
  bool ReadByKey(qv::rf::RecordFile& f, std::string_view key, qv::listing::PassFailure& run);

  // The vehicles in plate order that the selection takes (the filter
  // changes each in memory), each handed to `each`, which returns false to
  // end the pass; a status above "2" ends it too, kept in `run`.
  template <class Each>
  void EachSelectedVehicle(qv::listing::PassFailure& run, Each each) {
    qv::rf::RecordFile& vehicles = s_.vehicles;
    while (vehicles.is_open() && !run.failed) {
      std::memset(vehicles.record(), ' ', vehicles.record_length());
      const qv::rf::Status s = vehicles.ReadNext();
      if (!run.Keep(s) || !s.ok()) return;
      char* v = vehicles.record();
      if (VehicleRejected(v)) continue;
      if (!each(v)) return;
    }
  }
  bool VehicleRejected(char* vehicle);

  // main.cc
  void BuildPaths();
  void StartUp();
  void OptionLoop();
  void Dispatch(char option);

  // item_lists.cc
  void ListProducts();
  void ListStockTurnover();
  // service_list.cc
  void ListServices();
  // movement_lists.cc
  void ListProductMovements();
  void ListServiceMovements();
  void ListMovements(bool services);
  // schedule.cc
  void ExportSchedule();
  // dated_lists.cc
  void ListGroupDatedEntries();
  void ListVehicleDatedEntries();
  template <class PerVehicle>
  void DatedList(qv::rf::RecordFile& entries, PerVehicle per_vehicle);
  // csv_viewer.cc
  void ViewCsvFolder(std::string_view folder, std::string_view copy);
  // fleet_fuel.cc
  void ExportFleetFuel();

  ListsState& s_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman15
