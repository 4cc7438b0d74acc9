// The register's search (action "1"): the shared item search with the
// register's 80-byte rows, then the general screen with the list.
#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "registers/items/item_register.h"

namespace qv::items {

void SearchItemStep(ItemRegisterState& s) {
  const search::ItemSearchResult found =
      search::SearchItem(s.produto, s.block, search::kRegisterRows);
  // A pass cut short by a failed read still shows what it found, and says why.
  if (found.failed &&
      !Message(s, common::FileFailureText(found.failure, common::FileStep::kRead))) {
    return;
  }
  ShowGeneral(s, found.rows == 0 ? kStateStart : kStateList);
}

}  // namespace qv::items
