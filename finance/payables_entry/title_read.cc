// NOVO-NUMERO, LIBERA-NUMERO, LE-TITULO and LIMPA-LISTA.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/text_register_records.h"
#include "finance/payables_entry/entry.h"

namespace qvmap01 {

namespace rec = qv::records;
namespace t = qv::records::title;

bool PayableEntry::NewNumber() {
  switch (s_.numbering.Reserve(s_.titles)) {
    case rec::ReserveOutcome::kReserved:
      // ReadTitle takes its key from the image, so the reserved number has to be there before the
      // form goes on.
      std::memcpy(image() + t::kNumber.offset, s_.numbering.number(), 6);
      return true;
    case rec::ReserveOutcome::kRefused:
      Message(rec::kNumberingRefusedText);
      return false;
    case rec::ReserveOutcome::kFailed:
      Message(qv::common::FileFailureText(s_.numbering.status(), qv::common::FileStep::kStore));
      return false;
  }
  // Reached only by an outcome not listed above, which counts as a refusal without a message.
  return false;
}

// Called at the start of each first step and once after the loop, so also when nothing is
// reserved.
void PayableEntry::ReleaseNumber() { s_.numbering.Release(s_.titles); }

void PayableEntry::ReadTitle() {
  s_.new_title_flag = '0';
  // Cleared before the read, so that after a failure AlterTitle and DeleteTitle refuse rather than
  // work on the previous title.
  s_.title_read = false;
  // A copy of its own, because NewTitleImage below rewrites the image the number comes from.
  char number[6];
  std::memcpy(number, image() + t::kNumber.offset, 6);
  s_.titles.set_key_of_reference(t::kKeyNumber);
  std::memcpy(s_.titles.record() + t::kNumber.offset, number, 6);
  const qv::rf::Status st = s_.titles.ReadKey();
  // An invalid key only means that no such title is on file, which leads to the new-title path
  // below; other failures stop here.
  if (!st.ok() && !st.invalid_key()) {
    // Only a record read counts: nothing of the record area is shown.
    Message(qv::common::FileFailureText(st, qv::common::FileStep::kRead));
    Next('F');
    return;
  }
  if (st.ok() && !rec::IsPlaceholderTitle(s_.titles.record())) {
    std::memcpy(image(), s_.titles.record(), rec::kPayableTitleLength);
    // Kept with the dates in file order, while the image is turned to form order just below.
    // AlterTitle and RereadLocked take the title's number from this copy.
    std::memcpy(s_.read_title, s_.titles.record(), rec::kPayableTitleLength);
    s_.title_read = true;
    rec::TitleDatesToForm(image());
    struct {
      Register reg;
      t::Field code;
    } texts[] = {{Register::kPersons, t::kSupplier},         {Register::kHistoryTexts, t::kHistory},
                 {Register::kLinkTexts, t::kLink},           {Register::kCostCentres, t::kCostCentre1},
                 {Register::kCostCentres, t::kCostCentre2}, {Register::kCostCentres, t::kCostCentre3}};
    std::memset(s_.supplier, ' ', sizeof s_.supplier);
    // The index serves the table above, text(i) and the shown texts alike, so the table must keep
    // the order of LookUpMember's text_index.
    for (int i = 0; i < 6; ++i) {
      qv::rf::RecordFile& f = RegisterFile(texts[i].reg);
      f.set_key_of_reference(0);
      std::memcpy(f.record(), s_.read_title + texts[i].code.offset, texts[i].code.width);
      // Blanked first, so a code missing from its register shows an empty text rather than the
      // previous title's.
      std::memset(text(i), ' ', kTextWidth);
      if (f.ReadKey().ok()) {
        std::memcpy(text(i), f.record() + NameOf(texts[i].reg).offset, kTextWidth);
        if (i == 0) std::memcpy(s_.supplier, f.record(), sizeof s_.supplier);
      }
      // LookUp compares against this copy and accepts an unchanged, non-blank text without reading
      // the register again.
      std::memcpy(s_.shown + i * kTextWidth, text(i), kTextWidth);
    }
    Call("ROTINA4");
    return;
  }
  // A new title: a placeholder met by number is adopted, whoever wrote it.
  s_.new_title_flag = '1';
  // Adoption comes before the Holds test, which a placeholder this run did not reserve could
  // otherwise fail. A number with no record at all passes only if this run already holds it.
  if (st.ok()) s_.numbering.Adopt(std::string_view(number, 6));
  if (!s_.numbering.Holds(std::string_view(number, 6))) {
    Message(rec::kNumberingRefusedText);
    Next('F');
    return;
  }
  // With '0' in the flag the form's present contents are kept for the new title.
  if (db()[kClearFormFlag] != '0') {
    rec::NewTitleImage(image(), std::string_view(number, 6));
    std::memset(db() + kTexts, ' ', 6 * kTextWidth);
    std::memset(s_.shown, ' ', sizeof s_.shown);
  }
  Call("ROTINA2");
}

void PayableEntry::ClearPickList() {
  for (int r = 0; r < kPickRows; ++r) {
    char* row = db() + kPickList + r * kPickRowWidth;
    std::memset(row, '0', 10);
    std::memset(row + 10, ' ', kPickRowWidth - 10);
  }
  // A name search overwrites this with its own count; a typed code leaves it as it is.
  std::memcpy(db() + kCount, "101", 3);
}

}  // namespace qvmap01
