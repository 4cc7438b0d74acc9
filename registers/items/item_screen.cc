// Action "3": the read of the item whose code is on the form, for the screen,
// and the steps of the item screen.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "common/ledger/days_since.h"
#include "common/records/item_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"
#include "registers/items/code_lists.h"
#include "registers/items/register.h"

namespace qvman02 {
namespace {

namespace it = qv::records::item;

bool IsBlank(const char* field, int width) {
  return qv::sys::TrimRight(std::string_view(field, width)).empty();
}

// The codes that end the steps for the main dispatch.
bool EndsTheSteps(char code) { return code != 0 && std::strchr("ABCDMN", code) != nullptr; }

void SetCodesOne(char* item) {
  char* codes = item + it::kApplicabilityCodes.offset;
  for (int k = 0; k < 6; ++k) std::memcpy(codes + 3 * k, "001", 3);
}

}  // namespace

void ItemRegister::ShowItem() {
  qv::rf::RecordFile& file = s_.items;
  const qv::rf::Status opened = file.Open(qv::rf::OpenMode::kInput);
  qv::search::ClearItemPickList(db(), qv::search::kRegisterRows);
  s_.maintenance.Forget();
  if (IsBlank(item() + it::kItemCode.offset, it::kItemCode.width)) {
    d_.set_action('D');
    file.Close();
    return;
  }

  // The record area holds a new item with the code typed, so that a failed
  // read leaves nothing of another item there.
  char* rec = file.record();
  qv::records::InitNewItem(rec);
  std::memcpy(rec, item(), it::kItemCode.width);
  qv::rf::Status read = opened;
  if (opened.ok()) {
    file.set_key_of_reference(qv::records::kItemKeyCode);
    read = file.ReadKey(false);
  }
  if (!read.ok() && !read.invalid_key()) {
    // An item that could not be read is not shown at all: the general
    // screen says why.
    file.Close();
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    if (!failed()) General();
    return;
  }
  if (read.invalid_key()) {
    qv::records::InitNewItem(rec);  // the typed code on a new record
    std::memcpy(rec, item(), it::kItemCode.width);
  }
  SetState(read.ok() ? kStateOnFile : kStateNew);
  qv::ledger::DaysSince(rec, qv::sys::Today());
  const char kind_read = rec[it::kApplicabilityKind.offset];
  std::memcpy(item(), rec, qv::records::kItemRecordLength);
  s_.maintenance.Shown();
  const char* last = rec + it::kLastEntryDate.offset;  // YYYYMMDD to DDMMYYYY
  char* shown = db() + kLastEntryShown;
  std::memcpy(shown, last + 6, 2);
  std::memcpy(shown + 2, last + 4, 2);
  std::memcpy(shown + 4, last, 4);

  RunSteps(kind_read);
  file.Close();
}

// The item screen, its applicability kind and its fuel kind; then, on the
// kind's table, the six applicability codes. Any of "A" to "N" ends the steps
// at once for the main dispatch; a failed form call ends them too.
void ItemRegister::RunSteps(char kind_read) {
  for (const char* step : {"SHOW-GERAL", "HAB-MODELO", "HAB-COMB"}) {
    Call(step);
    if (failed() || EndsTheSteps(d_.action())) return;
  }
  // A kind changed on the screen sets the codes back to "001".
  const char kind = item()[it::kApplicabilityKind.offset];
  if (kind != kind_read) SetCodesOne(item());
  ClearCodeLists(db());
  if (kind >= '1' && kind <= '3') {
    if (!LoadApplicabilityList(kind - '0')) return;
    LookUpApplicabilityCodes(kind - '0');
  }
  Call("CONTINUA");
  if (failed()) return;
  if (item()[it::kApplicabilityKind.offset] > '3') SetCodesOne(item());
}

}  // namespace qvman02
