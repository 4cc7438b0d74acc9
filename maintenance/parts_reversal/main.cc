// QVMAN09's entry, start-up and dialogue: the reversals' shared dialogue
// (common/posting/reversal_dialogue.h) with the item search and read, the
// candidates of type "1" with the chosen item's description, and the run.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/posting/posting_paths.h"
#include "common/posting/posting_item.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/reversal_candidates.h"
#include "common/posting/reversal_dialogue.h"
#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_reversal/parts_reversal.h"

namespace qvman09 {

namespace rec = qv::records;
namespace it = qv::records::item;

// Blanks the whole block, then gives the pick count digits, because it is a numeric field. The
// constructor calls this directly and Run also hands it to StartDialog, so both begin from the
// same values.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memcpy(d + kPickCount, "000", 3);
}

// Binds each file handle to its record layout; postings and links share one because they read the
// same file. Only the ini and work paths are fixed here. The paths under the data root wait for
// BuildPaths, except those of movements and ledger, whose handles the run passes on together with
// the data root.
ReversalState::ReversalState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      links(rec::PostingFileDescriptor()),
      tank(rec::TankReadingDescriptor()),
      work(rec::ReversalCandidateDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      ledger(rec::ItemLedgerDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(rec::kReversalCandidatePath);
  // The order is that of the close-all listed in parts_reversal.h.
  files.Declare({&ini, &vehicles, &items, &postings, &links, &tank, &work, &accounts, &movements,
                 &ledger, &totals});
  qv::posting::ClearVehicleCopy(vehicle);
  qv::posting::ClearItemCopy(item);
}

// The paths must be set before CreateMissingFiles uses the handles, and no file is created when
// the dialog does not start.
void PartsReversal::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  // Copied before the early return, so a failed start still reaches the caller through the state.
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.vehicles, &s_.postings, &s_.items, &s_.accounts});
  Dialogue();
}

void PartsReversal::BuildPaths() {
  qv::posting::SetDataFilePaths(s_.ini, s_.data_root,
      {{s_.item_path, rec::kItemFileSuffix, &s_.items},
       {s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
       {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
       {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
       {s_.totals_path, rec::kMonthlyTotalsFileSuffix, &s_.totals},
       {s_.tank_path, rec::kTankFileSuffix, &s_.tank}});
  // Must follow the call above, which fills posting_path. The second handle lets the run reset an
  // earlier posting while postings stays open on the one being reversed.
  s_.links.set_path(std::string_view(s_.posting_path, 100));
}

// The shared dialogue decides when each step runs; the lambdas supply what is particular to parts.
// They capture this and work on the one state, so the item that read fills is the item that build
// selects by.
void PartsReversal::Dialogue() {
  qv::posting::ReversalSteps steps;
  steps.search = [this] { qv::posting::SearchPostingItem(s_.items, d_); };
  steps.read = [this] { return qv::posting::ReadPostingItem(s_.items, d_, s_.item, false); };
  steps.clear = [this] { qv::posting::ClearItemCopy(s_.item); };
  // Gives a pointer into the item copy, not a copy of the text, so it shows whatever read or clear
  // last left there.
  steps.description = [this] { return s_.item + it::kDescription.offset; };
  steps.build = [this] { BuildCandidates(); };
  steps.run = [this] { ReversalRun(); };
  qv::posting::ReversalDialogue(d_, s_.vehicles, s_.vehicle, steps, &s_.return_code);
}

// Fills the work file that ReversalRun later opens for input, so it has to come before the run.
// The selection holds views into the state with explicit widths, since record fields carry no
// terminator.
void PartsReversal::BuildCandidates() {
  const qv::posting::CandidateSelection selection{
      std::string_view(s_.vehicle, 9), std::string_view(s_.item + it::kItemCode.offset, 20),
      std::string_view(s_.item + it::kDescription.offset, 50), '1'};
  const qv::posting::CandidateBuild built =
      qv::posting::BuildReversalCandidates(s_.postings, s_.work, selection);
  // The return code is touched only on failure, when it takes the result of showing the message.
  if (built.failed) {
    s_.return_code =
        d_.ShowMessage(qv::common::FileFailureText(built.failure, qv::common::FileStep::kRead));
  }
}

}  // namespace qvman09

namespace {

// The PartsReversal object holds only references, so a temporary is enough; everything that must
// outlast the call sits in the state.
void PartsReversalMain(qvman09::ReversalState& s, qv::frame::Params& p) {
  qvman09::PartsReversal(s, p).Run();
}

// Item 1: the signed-on user (10 characters), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN09, qvman09::ReversalState, PartsReversalMain, kItems)
