// QVMAN01, the vehicle register: its working storage and its routines.
//
// The working storage (RegisterState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload, so every
// call starts from the initial values. The routines work on it through
// VehicleRegister, one source file per routine group, each keeping the steps
// in the order the behaviour runs:
//   main.cc            entry, start-up (data root, paths, missing files,
//                      first form call, code tables) and the main dispatch
//   initial_block.cc   the data block's starting values
//   general.cc         the general screen, the sub-module calls
//   search.cc          the search for the pick list
//   vehicle_screen.cc  the read for the screen and its six steps
//   store.cc           insert, change and delete with their audit lines
//   kmh_edit.cc        the two km|h windows
//   statistics.cc      the vehicle statistics
//   fleet_export.cc    FROTA.CSV and the viewer hand-off
//   fleet_line.cc      one line of FROTA.CSV
//   batch.cc           the batch recalculation from the fuel postings
#pragma once

#include <string_view>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "platform/recfile/recfile.h"
#include "registers/vehicles/batch_rules.h"
#include "registers/vehicles/figures.h"
#include "registers/vehicles/layout.h"

namespace qvman01 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char vehicle_path[kPathWidth];                  // \QV\DTA\QVMAN01.DTA
  char posting_path[kPathWidth];                  // \QV\DTA\QVMAN05.DTA
  char item_path[kPathWidth];                     // \QV\DTA\QVMAN02.DTA
  char table_paths[kCodeTableCount][kPathWidth];  // \QV\DTA\TAB01.INI to TAB05.INI

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile items;
  qv::rf::RecordFile postings;
  qv::rf::RecordFile work;
  qv::rf::RecordFile tables[kCodeTableCount];
  qv::rf::RecordFile export_file;

  // Insert, change and delete of the vehicle on the screen. It is told when
  // the vehicle screen shows a vehicle, read from the file (state "4") or
  // prepared for a plate not on file ("3"); a failed read, the general
  // screen and every run make it forget.
  qv::common::Maintenance maintenance;
};

// The vehicle register's record for the maintenance routine (store.cc).
extern const qv::common::MaintainedRecord kVehicleMaintenance;

class VehicleRegister : qv::common::RegisterScreen {
 public:
  VehicleRegister(RegisterState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kScreenState), s_(s), p_(p) {}

  // VehicleRegisterMain.
  void Run();

 private:
  // Items of the caller.
  char* user() const { return p_.item(1); }
  const char* factor() const { return p_.item(2); }

  char* db() { return s_.data; }
  char* vehicle() { return s_.data + kVehicle; }

  // main.cc
  void Dispatch();
  void LoadCodeTables();
  // general.cc: the screen in `state`, no vehicle shown.
  void General(char state = kStateGeneral);
  void CallSubmodule(const char* path, bool with_plate);
  // search.cc
  void SearchVehicle();
  // vehicle_screen.cc
  void ShowVehicle();
  void RunSteps();
  void LookUpPositions();
  // store.cc
  void InsertVehicle();
  void ChangeVehicle();
  void DeleteVehicle();
  // kmh_edit.cc
  void EditKmh();
  void EditKmhFinal();
  // statistics.cc: the figures on the other basis; on `basis`, returned too.
  void Statistics();
  VehicleFigures ShowFigures(char basis);
  // fleet_export.cc
  void ExportFleet();
  // batch.cc, in the order of its phases
  struct BatchRun;
  enum class BatchStep { kVehicle, kSkip, kEnd };
  void RecalculateVehicles();
  bool AskBatchTolerance();
  void OpenBatchFiles(BatchRun& run);
  void EmptyWorkFile();
  BatchStep ReadNextVehicle(BatchRun& run);
  // Also the fleet export's, for each line.
  void ShowProgress(const char* vehicle);
  bool CollectFuelPostings(BatchRun& run);
  bool StopGathering(BatchRun& run, qv::rf::Status failed);
  FuelPeriod ReadFuelPeriod(BatchRun& run);
  void EndBatch(const BatchRun& run);

  RegisterState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvman01
