// ServiceItemCycle: one cycle of the parts per service. The item is chosen
// (typed, or through the search with this block's 70-byte rows), read, its
// relation with the service read without lock; the user types the quantity
// and confirms; the store goes through the maintenance routine:
//   not on file when read: an insert ("Registro já existe" when another
//   workstation added it meanwhile);
//   on file, quantity zero: a delete; otherwise a rewrite (each reads the
//   relation with lock first: "Registro inexistente" when it is gone,
//   "Registro bloqueado" when it is held).
// The audit line follows the store that took effect. A failed form call
// ends the cycles where they stand: nothing is stored after it.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/item_record.h"
#include "maintenance/service_parts/rules.h"
#include "maintenance/service_parts/service_parts.h"
#include "platform/sys/digits.h"

namespace qvman33 {

namespace rec = qv::records;
namespace si = qv::records::service_item;

bool ServiceParts::ServiceItemCycle() {
  if (!Call("DESABILITAR") || d_.action() == 'Z') return false;
  if (d_.action() == 'P') return IMPRIME_RELACAO();
  if (std::string_view(db() + kItemCode, 20).find_first_not_of(' ') == std::string_view::npos) {
    if (!Call("ROTINA3")) return false;
    const qv::search::ItemSearchResult found =
        qv::search::SearchItem(s_.items, db(), kSearchRows);
    if (found.failed &&
        !Message(qv::common::FileFailureText(found.failure, qv::common::FileStep::kRead))) {
      return false;
    }
    if (found.rows == 0) return true;  // as "D": a new cycle, no form call
    if (!Call("LE-PECA")) return false;
    if (d_.action() == 'D') return true;
  }
  if (!ReadChosenItem()) return false;
  if (std::string_view(s_.chosen, 20).find_first_not_of(' ') == std::string_view::npos) {
    return true;
  }
  bool read = false;
  if (!ReadServiceItem(&read)) return false;
  if (!read) return true;
  std::memcpy(db() + kDescription, s_.chosen + rec::item::kDescription.offset, 50);
  AverageCostField(db() + kAverageCost, s_.chosen);
  if (!Call("ROTINA4")) return false;
  if (d_.action() == 'D') return true;
  if (!Call("INCLUIR")) return false;
  if (d_.action() == 'D') return true;
  ApplyServiceItem();
  return d_.error_code() == 0;
}

bool ServiceParts::ReadChosenItem() {
  rec::InitNewItem(s_.chosen);
  const qv::rf::Status opened = s_.items.Open(qv::rf::OpenMode::kInput);
  qv::rf::Status got = opened;
  if (opened.ok()) {
    s_.items.set_key_of_reference(rec::kItemKeyCode);
    std::memset(s_.items.record(), ' ', rec::kItemRecordLength);
    std::memcpy(s_.items.record(), db() + kItemCode, 20);
    got = s_.items.ReadKey();
    if (got.ok()) std::memcpy(s_.chosen, s_.items.record(), rec::kItemRecordLength);
  }
  s_.items.Close();
  if (got.ok()) return true;
  // Not on file, held or failed: the chosen item stays empty.
  return Message(got.invalid_key() ? std::string("Peça/Insumo não cadastrada")
                                   : qv::common::FileFailureText(got, qv::common::FileStep::kRead));
}

bool ServiceParts::ReadServiceItem(bool* read) {
  char* r = s_.relation;
  std::memcpy(r + si::kService, service(), si::kServiceWidth);
  std::memcpy(r + si::kItem, s_.chosen, si::kItemWidth);
  std::memset(r + si::kQuantity, '0', si::kQuantityWidth);
  const qv::rf::Status opened = s_.relations.Open(qv::rf::OpenMode::kInput);
  qv::rf::Status got = opened;
  if (opened.ok()) {
    std::memset(s_.relations.record(), ' ', rec::kServiceItemRecordLength);
    std::memcpy(s_.relations.record(), r, si::kKeyWidth);
    got = s_.relations.ReadKey();
  }
  s_.on_file = got.ok();
  if (got.ok()) std::memcpy(r + si::kQuantity, s_.relations.record() + si::kQuantity, 10);
  s_.relations.Close();
  // Only a read or a "not found" is an answer; anything else is no record.
  *read = got.ok() || got.invalid_key();
  if (!*read) {
    s_.maintenance.Forget();
    return Message(qv::common::FileFailureText(got, qv::common::FileStep::kRead));
  }
  std::memcpy(db() + kQuantity, r + si::kQuantity, si::kQuantityWidth);
  s_.maintenance.Shown();
  return true;
}

void ServiceParts::ApplyServiceItem() {
  std::memcpy(s_.relation + si::kQuantity, db() + kQuantity, si::kQuantityWidth);
  if (!s_.on_file) {
    s_.maintenance.Insert(user());
  } else if (qv::sys::IsAllZeros(db() + kQuantity, si::kQuantityWidth)) {
    s_.maintenance.Delete(user());
  } else {
    s_.maintenance.Change(user());
  }
  s_.maintenance.Forget();
}

}  // namespace qvman33
