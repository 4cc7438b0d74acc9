/*
 * Gives the items tests a repeatable start: a folder tree with a frozen clock, and item records
 * that take every field but four from InitNewItem.
 */
#include "tests/items/items_home.h"

#include "common/records/item_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::items::testing {

ItemsHome::ItemsHome()
    : TempWorkstation("items", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/RAZ"}) {
  FixClock(kToday, "103000");
}

std::string NewItem(std::string_view code, std::string_view description, std::string_view similar,
                    std::string_view ean) {
  namespace item = qv::records::item;
  std::string rec(qv::records::kItemRecordLength, ' ');
  qv::records::InitNewItem(rec.data());
  qv::sys::PutText(rec.data() + item::kItemCode.offset, item::kItemCode.width, code);
  qv::sys::PutText(rec.data() + item::kDescription.offset, item::kDescription.width, description);
  qv::sys::PutText(rec.data() + item::kSimilarCode.offset, item::kSimilarCode.width, similar);
  // PutBytes takes the record's start plus an offset, whereas PutText takes the field's own
  // address; advancing the pointer here too would miss the EAN.
  qv::sys::PutBytes(rec.data(), item::kEan.offset, item::kEan.width, ean);
  return rec;
}

}  // namespace qv::items::testing
