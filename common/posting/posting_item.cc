/*
 * Runs the item step: a search that fills the pick list and lets the user choose, then a read of
 * the chosen code into the program's working copy. The two meet only in the screen block, where
 * the list leaves the code that the read takes as its key.
 */
#include "common/posting/posting_item.h"

#include <cstring>

#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "common/posting/read_copy.h"
#include "common/records/item_record.h"

namespace qv::posting {

namespace it = records::item;

int SearchPostingItem(rf::RecordFile& items, dialog::Dialog& dialog) {
  const search::ItemSearchResult found =
      search::SearchItem(items, dialog.data(), search::kPostingRows);
  if (found.failed) {
    dialog.ShowMessage(common::FileFailureText(found.failure, common::FileStep::kRead));
    // When the message form itself failed, no further form is called and the action code stays as
    // it was.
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
  // Zeros go over the whole record first; the two text fields are blanked afterwards, so this
  // order matters.
  std::memset(copy, '0', records::kItemRecordLength);
  std::memset(copy + it::kItemCode.offset, ' ', it::kItemCode.width);
  std::memset(copy + it::kDescription.offset, ' ', it::kDescription.width);
}

bool ReadPostingItem(rf::RecordFile& items, dialog::Dialog& dialog, char* copy,
                     bool repair_tank_flag) {
  ClearItemCopy(copy);
  auto repair = [](char* rec) {
    char* flag = rec + it::kTankFlag.offset;
    // A blank flag becomes "0", while "1" stays "1".
    if (*flag < '0' || *flag > '9') *flag = '0';
  };
  return ReadIntoCopy(items, std::string_view(dialog.data() + kItemCodeOffset, it::kItemCode.width),
                      dialog, "Peça/Insumo não cadastrada",
                      repair_tank_flag ? std::function<void(char*)>(repair) : nullptr, copy);
}

}  // namespace qv::posting
