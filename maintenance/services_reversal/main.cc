// QVMAN11's entry, start-up and cycle: the vehicle, then, as long as a
// service is chosen, one service (or "3" for all) after another: the
// candidates in the work file, QVMAN19 marking them, "ESTORNAR", the run.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/posting/posting_service.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/reversal_candidates.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_reversal/services_reversal.h"
#include "platform/loader/loader.h"

namespace qvman11 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
namespace sv = qv::records::service;

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memcpy(d + kPickCount, "000", 3);
}

ReversalState::ReversalState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      services(rec::ServiceFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()),
      work(rec::ReversalCandidateDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(rec::kReversalCandidatePath);
  files.Declare({&ini, &vehicles, &services, &postings, &accounts, &movements, &totals, &work});
  qv::posting::ClearVehicleCopy(vehicle);
  rec::ClearServiceCopy(service);
}

bool ServicesReversal::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

void ServicesReversal::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.services, &s_.vehicles, &s_.postings, &s_.accounts});
  Dialogue();
}

void ServicesReversal::BuildPaths() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  struct Path {
    char* field;
    const char* suffix;
    qv::rf::RecordFile* file;
  };
  const Path paths[] = {{s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
                        {s_.service_path, rec::kServiceFileSuffix, &s_.services},
                        {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
                        {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
                        {s_.totals_path, rec::kMonthlyTotalsFileSuffix, &s_.totals}};
  for (const Path& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.field, p.suffix);
    p.file->set_path(std::string_view(p.field, 100));
  }
}

void ServicesReversal::Dialogue() {
  const qv::posting::VehicleStepPlaces places;
  for (;;) {
    if (!Call("DESABILITAR") || action() == 'Z') return;
    if (std::string_view(db() + kPlate, 9).find_first_not_of(' ') == std::string_view::npos) {
      if (!Call("ROTINA0")) return;
      qv::posting::LookUpVehicleList(s_.vehicles, d_, places);
      if (Failed()) return;
      if (action() == 'D') continue;
    }
    const bool read = qv::posting::ReadPostingVehicle(s_.vehicles, d_, places, s_.vehicle,
                                                      /*repair_numbers=*/false);
    if (Failed()) return;
    if (!read) continue;
    std::memcpy(db() + kFleetNumber, s_.vehicle + vh::kFleetNumber.offset, 9);
    std::memcpy(db() + kVehicleName, s_.vehicle + vh::kDescription.offset, 20);
    if (!Call("ROTINA1")) return;
    if (!ServiceSteps()) return;
  }
}

bool ServicesReversal::ServiceSteps() {
  for (;;) {
    if (!Call("ROTINA2")) return false;
    if (action() == 'D') return true;
    const bool blank = std::string_view(db() + kServiceCode, 20).find_first_not_of(' ') ==
                       std::string_view::npos;
    if (blank && action() == '3') {
      rec::ClearServiceCopy(s_.service);
    } else {
      if (blank) {
        if (!Call("ROTINA3")) return false;
        qv::posting::SearchPostingService(s_.services, d_);
        if (Failed()) return false;
        if (action() == 'D') continue;
      }
      const bool read = qv::posting::ReadPostingService(s_.services, d_, s_.service);
      if (Failed()) return false;
      if (!read) continue;
      std::memcpy(db() + kServiceName, s_.service + sv::kDescription, sv::kDescriptionWidth);
    }
    if (!Call("ROTINA4")) return false;
    const qv::posting::CandidateSelection selection{
        std::string_view(s_.vehicle, 9), std::string_view(s_.service + sv::kCode, 20),
        std::string_view(s_.service + sv::kDescription, 50), '2'};
    const qv::posting::CandidateBuild built =
        qv::posting::BuildReversalCandidates(s_.postings, s_.work, selection);
    if (built.failed) {
      s_.return_code = d_.ShowMessage(
          qv::common::FileFailureText(built.failure, qv::common::FileStep::kRead));
      if (Failed()) return false;
    }
    // QVMAN19 marks the postings to take back; a library that cannot be
    // loaded leaves every mark "0".
    s_.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN19.DLL", {});
    if (!Call("ESTORNAR")) return false;
    if (action() == 'D') continue;
    ReversalRun();
    if (Failed()) return false;
    if (std::string_view(db() + kServiceCode, 20).find_first_not_of(' ') ==
        std::string_view::npos) {
      return true;
    }
  }
}

}  // namespace qvman11

namespace {

void ServicesReversalMain(qvman11::ReversalState& s, qv::frame::Params& p) {
  qvman11::ServicesReversal(s, p).Run();
}

// Item 1: the signed-on user (10 characters), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN11, qvman11::ReversalState, ServicesReversalMain, kItems)
