// QVMAP01's entry, its start-up and its dispatch loop.
#include <cstring>

#include "finance/payables_entry/entry.h"
#include "finance/payables_entry/initial_block.h"

namespace qvmap01 {

namespace rec = qv::records;

EntryState::EntryState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  // Blank shown texts cannot match a typed one, so LookUp's shortcut for an unchanged text stays
  // off until a title has been read.
  std::memset(shown, ' ', sizeof shown);
  std::memset(read_title, ' ', sizeof read_title);
  std::memset(supplier, ' ', sizeof supplier);
  ini.set_path(qv::common::kDataRootPath);
  // The order of the close-all.
  files.Declare({&ini, &titles, &histories, &links, &cost_centres, &persons});
}

// The order matters: the data root gives the register paths, and the files are opened only once
// the dialogue has started, so both early returns leave nothing to close. The return code is taken
// before the test so that a failed start is reported too.
void PayableEntry::Run() {
  // Without QVMAN.INI (or without its first line) the entry returns at once.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  s_.payables.SetPaths(s_.data_root);

  const bool started = d_.StartDialog(SetStartingValues);
  return_code_ = d_.return_code();
  if (!started) return;

  s_.payables.Open();
  Dialogue();
  s_.payables.Close();
}

// Each step returns the next one, and the form's current action code carries the user's choice
// between them. The first step leads to entry or edit, and edit to final once no look-up, print,
// return or leave is asked for.
void PayableEntry::Dialogue() {
  Step step = Step::kFirst;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kFirst:
        step = FirstStep();
        break;
      case Step::kEntry:
        step = EntryStep();
        break;
      case Step::kEdit:
        step = EditStep();
        break;
      case Step::kFinal:
        step = FinalStep();
        break;
      case Step::kEnd:
        break;
    }
  }
  // However the loop ended, a number still reserved is given back.
  ReleaseNumber();
}

PayableEntry::Step PayableEntry::FirstStep() {
  ReleaseNumber();
  if (leaving()) return Step::kEnd;
  Call("ROTINA0");
  // Texts remembered from the previous title would otherwise let LookUp accept a field without
  // reading its register.
  std::memset(s_.shown, ' ', sizeof s_.shown);
  if (leaving()) return Step::kEnd;
  if (d_.action() == 'A') {
    // A refused reservation has said why: the first step again.
    if (!NewNumber()) return leaving() ? Step::kEnd : Step::kFirst;
    Call("ROTINA1");
    if (leaving()) return Step::kEnd;
  }
  // Tested after the 'A' branch because the ROTINA1 call can bring back a new code: a number just
  // reserved can go straight on to ReadTitle, which takes it from the image.
  if (d_.action() == '1') {
    ReadTitle();
    return Step::kEdit;
  }
  return Step::kEntry;
}

// True means the code belonged to a look-up, not that a record was found. The caller stays in its
// step and dispatches on the code the look-up left.
bool PayableEntry::LookUpCode() {
  const LookUpMember* m = MemberFor(d_.action());
  if (m == nullptr) return false;
  LookUp(*m);
  return true;
}

// `next` is set only when the result is true. A print from here goes back to the first step, which
// releases the reserved number, whereas the prints inside EntryStep and FinalStep stay where they
// are.
bool PayableEntry::LeaveBackOrPrint(Step* next) {
  switch (d_.action()) {
    case 'Z':
      *next = Step::kEnd;
      return true;
    case 'F':
      *next = Step::kFirst;
      return true;
    case 'G':
      PrintVoucher();
      *next = Step::kFirst;
      return true;
    default:
      return false;
  }
}

PayableEntry::Step PayableEntry::EntryStep() {
  Step next;
  if (LeaveBackOrPrint(&next)) return next;
  if (LookUpCode()) return Step::kEntry;
  Call("ROTINA3");
  // The loop serves printing alone: ROTINA3 is called again after a voucher so that a fresh code
  // is tested. Codes other than 'Z', 'G' and 'B' drop the entry and return to the first step.
  for (;;) {
    switch (d_.action()) {
      case 'Z':
        return Step::kEnd;
      case 'G':
        PrintVoucher();
        Call("ROTINA3");
        continue;
      case 'B':
        IncludeTitle();
        return leaving() ? Step::kEnd : Step::kFirst;
      default:
        return Step::kFirst;
    }
  }
}

PayableEntry::Step PayableEntry::EditStep() {
  Step next;
  if (LeaveBackOrPrint(&next)) return next;
  if (LookUpCode()) return Step::kEdit;
  // The action code is left untouched, since FinalStep dispatches on the same one.
  return Step::kFinal;
}

PayableEntry::Step PayableEntry::FinalStep() {
  for (;;) {
    // The code this call brings back is what the switches below test, so 'X' itself stores
    // nothing.
    if (d_.action() == 'X') Call(s_.new_title_flag == '1' ? "FINAL1" : "FINAL2");
    switch (d_.action()) {
      case 'Z':
        return Step::kEnd;
      case 'F':
        return Step::kFirst;
      case 'G':
        PrintVoucher();
        // Without this the code would still be 'G' and the voucher would print again; 'X' brings
        // the final form back instead.
        d_.set_action('X');
        continue;
      default:
        break;
    }
    // One store per final step: the code a refusal's message call brings
    // back never confirms another one.
    switch (d_.action()) {
      case 'B':
        IncludeTitle();
        break;
      case 'C':
        AlterTitle();
        break;
      case 'D':
        DeleteTitle();
        break;
      default:
        break;
    }
    return leaving() ? Step::kEnd : Step::kFirst;
  }
}

}  // namespace qvmap01

namespace {

void PayableEntryMain(qvmap01::EntryState& s, qv::frame::Params& p) {
  qvmap01::PayableEntry(s, p).Run();
}

// Item 1: the signed-on user (10 characters), used only in the audit lines.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAP01, qvmap01::EntryState, PayableEntryMain, kItems)
