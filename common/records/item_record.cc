/*
 * Describes the item file, prepares new item records and answers whether an item is fuel,
 * remembering each answer for the run.
 */
#include "common/records/item_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor ItemFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kItemSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kItemRecordLength;
  // The position in this list is the key number, so the order must match kItemKeyCode (0) to
  // kItemKeyEan (3).
  d.keys = {
      rf::Key({{item::kItemCode.offset, item::kItemCode.width}}),
      rf::Key({{item::kSimilarCode.offset, item::kSimilarCode.width}}, true),
      rf::Key({{item::kDescription.offset, item::kDescription.width}}, true),
      rf::Key({{item::kEan.offset, item::kEan.width}}, true),
  };
  d.has_status_item = true;
  return d;
}

void InitNewItem(char* rec) {
  // Digits everywhere, then blank the character fields: the record has more
  // digit fields than character fields.
  std::memset(rec, '0', kItemRecordLength);
  const ItemField blanks[] = {item::kItemCode, item::kSimilarCode, item::kDescription,
                              item::kUnit,     item::kRecentSuppliers, item::kReserved};
  for (const ItemField& f : blanks) std::memset(rec + f.offset, ' ', f.width);
}

rf::Status FuelItemsOfRun::Find(std::string_view code, bool* fuel) {
  // A longer code is cut to 20 characters, which keeps the copy below inside the code field.
  const std::string key(code.substr(0, item::kItemCode.width));
  const auto known = known_.find(key);
  if (known != known_.end()) {
    *fuel = known->second;
    return rf::Status::Of(rf::st::kOk);
  }
  // Blanks pad a short code to the full key width.
  std::memset(items_.record(), ' ', items_.record_length());
  std::memcpy(items_.record(), key.data(), key.size());
  items_.set_key_of_reference(kItemKeyCode);
  const rf::Status read = items_.ReadKey(false);
  // Not on file is a valid answer; any other failure returns before the map is touched, so a later
  // call reads again.
  if (!read.ok() && !read.invalid_key()) return read;
  *fuel = read.ok() && items_.record()[item::kFuelKind.offset] != '0';
  known_.emplace(key, *fuel);
  return rf::Status::Of(rf::st::kOk);
}

}  // namespace qv::records
