#include "common/posting/posting_item.h"

#include <cstring>

#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "common/records/item_record.h"

namespace qv::posting {

namespace it = records::item;

int SearchPostingItem(rf::RecordFile& items, dialog::Dialog& dialog) {
  const search::ItemSearchResult found =
      search::SearchItem(items, dialog.data(), search::kPostingRows);
  if (found.failed) {
    dialog.ShowMessage(common::FileFailureText(found.failure, common::FileStep::kRead));
    if (dialog.error_code() != 0) return found.rows;
  }
  if (found.rows == 0) {
    dialog.set_action('D');
  } else {
    dialog.CallDialog("LE-PECA");
  }
  return found.rows;
}

void ClearItemCopy(char* copy) {
  std::memset(copy, '0', records::kItemRecordLength);
  std::memset(copy + it::kItemCode.offset, ' ', it::kItemCode.width);
  std::memset(copy + it::kDescription.offset, ' ', it::kDescription.width);
}

bool ReadPostingItem(rf::RecordFile& items, dialog::Dialog& dialog, char* copy,
                     bool repair_tank_flag) {
  ClearItemCopy(copy);
  rf::Status s = items.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  if (s.ok()) {
    items.set_key_of_reference(records::kItemKeyCode);
    std::memset(items.record(), ' ', records::kItemRecordLength);
    std::memcpy(items.record(), dialog.data() + kItemCodeOffset, it::kItemCode.width);
    s = items.ReadKey();
  }
  bool found = false;
  if (s.ok()) {
    char* flag = items.record() + it::kTankFlag.offset;
    if (repair_tank_flag && (*flag < '0' || *flag > '9')) *flag = '0';
    std::memcpy(copy, items.record(), records::kItemRecordLength);
    found = true;
  }
  items.Close();
  if (s.invalid_key()) {
    dialog.ShowMessage("Peça/Insumo não cadastrada");
  } else if (!s.ok()) {
    dialog.ShowMessage(common::FileFailureText(s, common::FileStep::kRead));
  }
  return found;
}

}  // namespace qv::posting
