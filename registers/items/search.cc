// Action "1": the pick list for the text typed on the general screen, through
// the shared item search with the register's 80-byte rows.
#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "registers/items/register.h"

namespace qvman02 {

void ItemRegister::SearchItem() {
  const qv::search::ItemSearchResult found =
      qv::search::SearchItem(s_.items, db(), qv::search::kRegisterRows);
  // A pass cut short by a failed read still shows what it found, and says why.
  if (found.failed) {
    Message(qv::common::FileFailureText(found.failure, qv::common::FileStep::kRead));
    if (failed()) return;
  }
  General(found.rows == 0 ? kStateGeneral : kStateList);
}

}  // namespace qvman02
