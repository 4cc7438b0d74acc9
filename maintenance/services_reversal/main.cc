// QVMAN11's entry, start-up and dialogue: the reversals' shared dialogue
// (common/posting/reversal_dialogue.h) with the service search and read,
// the candidates of type "2" with the chosen service's description, and the
// run.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/posting/posting_paths.h"
#include "common/posting/posting_service.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/reversal_candidates.h"
#include "common/posting/reversal_dialogue.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_reversal/services_reversal.h"

namespace qvman11 {

namespace rec = qv::records;
namespace sv = qv::records::service;

// The constructor calls this and Run hands it to StartDialog, so the block begins the same way in
// both places. The blanks must go in first; written after the count they would wipe it.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  // The count is three digits, so an empty list is "000" and not blanks.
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
  // The data root file and the work file have fixed paths, set here once; the data files' paths
  // depend on the data root and wait for BuildPaths.
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(rec::kReversalCandidatePath);
  // This is the close-all order listed in services_reversal.h.
  files.Declare({&ini, &vehicles, &services, &postings, &accounts, &movements, &totals, &work});
  qv::posting::ClearVehicleCopy(vehicle);
  rec::ClearServiceCopy(service);
}

// The paths are built first because CreateMissingFiles needs them set on the four files it is
// given.
void ServicesReversal::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  // Taken before the early return, so a start that does not succeed still leaves its code in the
  // state.
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.services, &s_.vehicles, &s_.postings, &s_.accounts});
  Dialogue();
}

void ServicesReversal::BuildPaths() {
  // Each row ties a path buffer to its suffix and file. Movements has no row: there is one such
  // file per operation, and ReversalRun passes it with data_root to DeletePostingMovements.
  qv::posting::SetDataFilePaths(s_.ini, s_.data_root,
      {{s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
       {s_.service_path, rec::kServiceFileSuffix, &s_.services},
       {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
       {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
       {s_.totals_path, rec::kMonthlyTotalsFileSuffix, &s_.totals}});
}

// The shared dialogue decides when each step runs; the lambdas supply the service side and work on
// this object's state.
void ServicesReversal::Dialogue() {
  qv::posting::ReversalSteps steps;
  steps.search = [this] { qv::posting::SearchPostingService(s_.services, d_); };
  steps.read = [this] { return qv::posting::ReadPostingService(s_.services, d_, s_.service); };
  steps.clear = [this] { rec::ClearServiceCopy(s_.service); };
  // Points into s_.service itself, so it follows whatever the read and clear steps leave there.
  steps.description = [this] { return s_.service + sv::kDescription; };
  steps.build = [this] { BuildCandidates(); };
  steps.run = [this] { ReversalRun(); };
  qv::posting::ReversalDialogue(d_, s_.vehicles, s_.vehicle, steps, &s_.return_code);
}

void ServicesReversal::BuildCandidates() {
  // The views have fixed widths and keep trailing blanks, since the fields carry no terminator. A
  // blank code selects all services.
  const qv::posting::CandidateSelection selection{
      std::string_view(s_.vehicle, 9), std::string_view(s_.service + sv::kCode, 20),
      std::string_view(s_.service + sv::kDescription, 50), '2'};
  const qv::posting::CandidateBuild built =
      qv::posting::BuildReversalCandidates(s_.postings, s_.work, selection);
  // A failed build ends in a message, whose result replaces return_code; a successful one leaves
  // return_code as it was.
  if (built.failed) {
    s_.return_code =
        d_.ShowMessage(qv::common::FileFailureText(built.failure, qv::common::FileStep::kRead));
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
