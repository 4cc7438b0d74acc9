// Actions "A", "B" and "C": INCLUI-PRODUTO, ALTERA-PRODUTO and
// EXCLUI-PRODUTO, through the maintenance routine every register shares
// (common/maintenance): the item on the screen is stored only while the
// screen shows it, changed or deleted only under the code it was shown with,
// and audited once the store took effect. Insert and change check the EAN,
// the code and the description first; a change keeps the movement fields of
// the record read under the lock. The general screen follows.
#include <cstring>
#include <string>
#include <string_view>

#include "common/maintenance/maintenance.h"
#include "common/records/item_record.h"
#include "platform/sys/fields.h"
#include "registers/items/register.h"

namespace qvman02 {
namespace {

namespace it = qv::records::item;

bool IsBlank(const char* rec, qv::records::ItemField f) {
  return qv::sys::TrimRight(std::string_view(rec + f.offset, f.width)).empty();
}

// The checks of insert and change, in their order: the refusal's text, or an
// empty string.
std::string ItemChecks(const char* item) {
  if (!EanIsValid(item + it::kEan.offset)) return "Erro no código EAN";
  if (IsBlank(item, it::kItemCode)) return "Erro no código ítem";
  if (IsBlank(item, it::kDescription)) return "Erro na descrição do ítem";
  return {};
}

// The fields that entries, postings and their reversals keep: a change takes
// them from the record read under the lock, so that it never sets back what
// a posting wrote while the item was on the screen.
void KeepMovementFields(char* to, const char* stored) {
  auto keep = [&](int offset, int width) { std::memcpy(to + offset, stored + offset, width); };
  keep(it::kFirstEntryDate.offset,
       it::kLastEntryGarage.offset + it::kLastEntryGarage.width - it::kFirstEntryDate.offset);
  for (int g = 1; g <= it::kGarageCount; ++g) {
    keep(qv::records::ItemGarageField(g, it::kEnteredQuantity), it::kGarageFieldWidth);
    keep(qv::records::ItemGarageField(g, it::kIssuedQuantity), it::kGarageFieldWidth);
    keep(qv::records::ItemGarageField(g, it::kGarageStock), it::kGarageFieldWidth);
  }
  keep(it::kIndexedAverageCost.offset,
       it::kRecentSuppliers.offset + it::kRecentSuppliers.width - it::kIndexedAverageCost.offset);
}

// The item code, " DESCRIÇÃO: " and as much of the description as fills the
// 102 characters.
void ItemAuditFields(qv::common::AuditText& text, const char* rec) {
  text.Field(rec + it::kItemCode.offset, it::kItemCode.width)
      .Literal(" DESCRIÇÃO: ")
      .Field(rec + it::kDescription.offset, it::kDescription.width);
}

}  // namespace

const qv::common::MaintainedRecord kItemMaintenance = {
    {kItem, kItem + it::kItemCode.offset},
    {"Informe o código e abra o item antes de incluir, alterar ou excluir",
     "Código difere do item exibido"},
    {"INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", "ALTERAÇÃO PEÇA/INSUMO: CÓDIGO: ",
     "EXCLUSÃO PEÇA/INSUMO: CÓDIGO: ", ItemAuditFields}};

void ItemRegister::InsertItem() {
  s_.maintenance.Insert(user(), {ItemChecks, {}});
  if (!leaving()) General();
}

void ItemRegister::ChangeItem() {
  s_.maintenance.Change(user(), {ItemChecks, KeepMovementFields});
  if (!leaving()) General();
}

void ItemRegister::DeleteItem() {
  s_.maintenance.Delete(user());
  if (!leaving()) General();
}

}  // namespace qvman02
