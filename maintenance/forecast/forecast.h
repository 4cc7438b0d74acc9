// QVMAN13, the maintenance forecast and the daily fuel CSV: for one vehicle
// or the vehicles of chosen garages, the maintenance routines due by a date
// at each vehicle's projected usage, with their services and parts, the
// consumption per item and garage, the replenishment and the purchases,
// printed; and the daily projection of six fuels written to COMB.CSV.
//
// Entered from the main menu with one item, the value factor (10 digits, 4
// decimals), which only the purchase forecast reads.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   VEICULO    QVMAN01.DTA  vehicles, read only
//   PRODUTO    QVMAN02.DTA  items, read only
//   SERVICO    QVMAN03.DTA  services (kept outside the system), read only
//   ROTINA     QVMAN04.DTA  maintenance routines, read only
//   MOVIMENTO  QVMAN05.DTA  postings, read only
//   RELACAO    QVMAN07.DTA  the items of each service, read only
//   HORAS      QVMAN06.DTA  hour types (kept outside the system), read only
//   QVMAN13.TMP, QVMAN23.TMP  the forecast's work files (work_files.h)
//   OPERACAO   QVMAN10.DTA  vehicle operations, read only, never created
//   QVMAN33.TMP  the fuel days
//   COMB.CSV   the fuel export
// The seven master files are created empty at start when missing; the runs
// only read them, without locks, so postings made elsewhere during a run may
// or may not be seen. The spool and the viewer settings are opened by their
// shared routines (common/print_spool, common/viewer).
//
// Sources: main.cc (entry, start-up, the wizard and its dispatch),
// vehicle_forecast.cc (one vehicle's forecast and its listing),
// fleet_forecast.cc (the fleet forecast and its three sections),
// fuel_export.cc (COMB.CSV), rules.cc, work_files.cc.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/file_status/file_status.h"
#include "common/frame.h"
#include "common/records/vehicle_record.h"
#include "maintenance/forecast/layout.h"
#include "maintenance/forecast/rules.h"
#include "maintenance/forecast/work_files.h"
#include "platform/recfile/recfile.h"

namespace qvman13 {

struct ForecastState : qv::frame::ProgramState {
  ForecastState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char service_path[100];
  char vehicle_path[100];
  char posting_path[100];
  char item_path[100];
  char routine_path[100];
  char relation_path[100];
  char hour_type_path[100];
  char operation_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile items;
  qv::rf::RecordFile services;
  qv::rf::RecordFile routines;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile relations;
  qv::rf::RecordFile hour_types;
  qv::rf::RecordFile lines;
  qv::rf::RecordFile totals;
  qv::rf::RecordFile operations;
  qv::rf::RecordFile fuel_days;
  qv::rf::RecordFile csv;

  // COPIA-VEICULO: the chosen vehicle (the fleet run: the vehicle in hand).
  char vehicle[qv::records::kVehicleRecordLength];
};

// A service as the routine walk takes it: read once per run, since the run
// only reads the shared files (a change made meanwhile may or may not be
// seen, as for every read of the run).
struct ServiceLines {
  bool found = false;
  std::string service;          // ServiceRecord
  bool rated = false;
  std::string hour_type;        // HourTypeRecord, when rated
  std::vector<std::string> parts;  // its part lines, in item order
};
using ServiceCache = std::unordered_map<std::string, ServiceLines>;

// The routine lines a walk goes through, in the order the routine file gave
// them; read once per run.
using RoutineLines = std::vector<std::string>;

// The last service posting of each service of one vehicle, by service code.
using LastServices = std::unordered_map<std::string, RoutineBase>;

// Where a run's pass over the posting file stands. The fleet run takes the
// vehicles in plate order, and the postings lie in that order too, so one
// pass gives every vehicle its postings; a vehicle behind the pass positions
// it again.
struct PostingCursor {
  bool positioned = false;
  bool at_end = false;
  std::string plate;  // of the vehicle last served
};

class Forecast {
 public:
  Forecast(ForecastState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* db() { return s_.data; }
  char action() const { return d_.action(); }
  bool Failed() const { return d_.error_code() != 0; }
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool PlateBlank();

  // main.cc
  void BuildPaths();
  void Wizard();
  bool Dispatch();
  // vehicle_forecast.cc
  void OpenShared();
  void CloseShared();
  RoutineLines ReadRoutines();
  void BuildVehicleForecast();
  void RoutineWalk(const std::string& limit_amd, const RoutineLines& routines,
                   const LastServices& last, ForecastLines& lines, ServiceCache& cache);
  const ServiceLines& ServiceOf(std::string_view code, ServiceCache& cache);
  LastServices LastServicePostings(PostingCursor& cursor);
  bool PrintVehicleForecast();
  // fleet_forecast.cc
  bool ForecastFleet();
  // fuel_export.cc
  bool ExportFuelDays();

  ForecastState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
  // The reads of one forecast's passes (routines, postings, relations,
  // vehicles, lines): a failure of a file ends them all, and the forecast
  // then names it with the file-failure text.
  qv::common::ReadPass reads_;
};

void SetStartingValues(char* data);

}  // namespace qvman13
