// QVMAN41, the vehicle operation register: the periods in which one vehicle
// works for an operation (an operating account), within three open
// operations and 24,0 hours a day, with each open operation's share of the
// vehicle's hours; the listing of every operation record; the posting of one
// operation through QVMAN81.
//
// Entered from the vehicle screen (option "O") with one item: the vehicle,
// of which only the 9-byte plate is read; it is passed on to QVMAN81 as
// received. Without C:\QV\PRG\QVMAN.INI (or with an empty one) it returns at
// once: no screen, no file.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   BANCO       operating accounts (QVMAN09.DTA), input, read only
//   OPERACAO    vehicle operations (QVMAN10.DTA), update for the whole run
//               (its open creates it empty); stored through
//               common/maintenance, the record read at the read step held
//               under its lock across the screens
//   IMPRESSORA  the spool C:\QV\TMP\QVIMP.LSP (common/print_spool)
//
// Sources in run order: main.cc (entry, start-up, RunOperationDialog),
// read_step.cc (BuildAccountPickList, ReadVehicleOperation,
// ShowOpenOperations), store.cc (IncludeOperation, AlterOperation,
// DeleteOperation, RecomputeHourShares, PostOperation), listing.cc
// (PrintOperationList), operation_rules.cc (the checks, the shares, the
// lines).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "common/records/vehicle_operation_record.h"
#include "finance/operations/layout.h"
#include "finance/operations/operation_rules.h"
#include "platform/recfile/recfile.h"

namespace qvman41 {

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char account_path[100];
  char operation_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile operations;

  bool mode_new = false;       // the read step found no record
  std::string reference;       // YYYYMMDD: the date the checks judge "open" at
  std::string slot_code[3];    // the open-operation slots ("000000" empty)
  std::string slot_start[3];   // their start dates, YYYYMMDD
  // The record the read step read under its lock (class "0" only): the one
  // "A" and "E" act on. `held` is false when there is none.
  bool held = false;
  std::string held_record;
  // The record the maintenance routine stores: the held record, or the new
  // one an include builds. Its messages go to the real screen.
  char operation[qv::records::kVehicleOperationRecordLength];
  qv::dialog::Dialog operation_form;
  qv::common::Maintenance maintenance;
  // While a store's run is open its refusals wait here, to be shown once the
  // run has ended.
  bool holding_refusals = false;
  std::vector<std::string> refusals;
};

class OperationRegister : qv::common::RegisterScreen {
 public:
  OperationRegister(RegisterState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, 1), s_(s), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  std::string_view plate() const { return {p_.item(1), 9}; }
  std::string_view code() const { return {s_.data + kAccount, 6}; }

  // main.cc
  void RunOperationDialog();
  void EditStep();
  // read_step.cc
  void BuildAccountPickList();
  void ReadVehicleOperation();
  void ShowOpenOperations();
  // The vehicle's records in key order, read without lock; a read failing
  // with a status above "2" ends the scan as its end would, and a failure of
  // the file (class "9") is kept in `pass` for the caller to act on.
  Operations VehicleRecords(qv::common::ReadPass& pass);
  // store.cc
  using LimitCheck = std::string (*)(const Operations&, std::string_view, std::string_view, int);
  // The store's checks of `image`: `limits` (the include's or the change's),
  // then the dates; the refusal's text, or empty.
  std::string CheckStore(const char* image, LimitCheck limits);
  void IncludeOperation();
  void AlterOperation();
  void DeleteOperation();
  // Runs `store` (the maintenance routine's insert, change or delete) and,
  // when it took effect, the share recomputation, in one run; shows why a
  // store did not take effect once the run has ended. True when stored.
  bool StoreWithShares(const std::function<bool()>& store);
  // The first rewrite that failed, or "00".
  qv::rf::Status RecomputeHourShares(const std::string& reference);
  void PostOperation();
  // listing.cc
  void PrintOperationList();

  RegisterState& s_;
  qv::frame::Params& p_;
};

void SetStartingValues(char* data);

}  // namespace qvman41
