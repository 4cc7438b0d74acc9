// Item maintenance: show (action "3"), insert ("A"), change ("B") and delete
// ("C") of the item on the screen, with the field checks, the daily issue
// averages and the audit line.
//
// A store counts only when it took effect: the audit line is handed over after
// a write, rewrite or delete that returned "0x", and a store that did not take
// effect says why ("Registro já existe", "Registro bloqueado", ...). A change
// or delete acts only on the record read with lock for the code on the form.
#include "registers/items/item_maintenance.h"

#include <cstring>
#include <string>

#include "common/audit/audit_log.h"
#include "common/maintenance/maintenance.h"
#include "common/file_status/file_status.h"
#include "common/item_search/item_search.h"
#include "common/ledger/days_since.h"
#include "common/records/item_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"
#include "registers/items/item_register.h"

namespace qv::items {

namespace {

namespace item = records::item;
using rf::Status;

char* Image(ItemRegisterState& s) { return s.block + blk::kItemImage; }

std::string_view Field(const char* rec, records::ItemField f) {
  return std::string_view(rec + f.offset, f.width);
}

bool IsBlank(std::string_view v) { return sys::TrimRight(v).empty(); }

// The checks of insert and change, in their order: the refusal's text, or
// an empty string.
std::string ItemChecks(const char* image) {
  if (!EanIsValid(image + item::kEan.offset)) return "Erro no código EAN";
  if (IsBlank(Field(image, item::kItemCode))) return "Erro no código ítem";
  if (IsBlank(Field(image, item::kDescription))) return "Erro na descrição do ítem";
  return {};
}

// The audit fields: the item code, " DESCRIÇÃO: " and as much of the
// description as fills the 102 characters.
void ItemAuditFields(common::AuditText& text, const char* rec) {
  text.Field(rec + item::kItemCode.offset, item::kItemCode.width)
      .Literal(" DESCRIÇÃO: ")
      .Field(rec + item::kDescription.offset, item::kDescription.width);
}

// The fields that entries, postings and their reversals keep: a change takes
// them from the record read under the lock, so that it never sets back what
// a posting wrote while the item was on the screen.
void KeepMovementFields(char* to, const char* stored) {
  auto keep = [&](int offset, int width) { std::memcpy(to + offset, stored + offset, width); };
  keep(item::kFirstEntryDate.offset,
       item::kLastEntryGarage.offset + item::kLastEntryGarage.width - item::kFirstEntryDate.offset);
  for (int g = 1; g <= item::kGarageCount; ++g) {
    keep(records::ItemGarageField(g, item::kEnteredQuantity), item::kGarageFieldWidth);
    keep(records::ItemGarageField(g, item::kIssuedQuantity), item::kGarageFieldWidth);
    keep(records::ItemGarageField(g, item::kGarageStock), item::kGarageFieldWidth);
  }
  keep(item::kIndexedAverageCost.offset,
       item::kRecentSuppliers.offset + item::kRecentSuppliers.width - item::kIndexedAverageCost.offset);
}

// The record read by key 0 for the image's code into the file's record area:
// the code set, every other byte of a new record, so that a failed read
// leaves nothing of another item there.
Status ReadByCode(ItemRegisterState& s, bool lock) {
  char* rec = s.produto.record();
  records::InitNewItem(rec);
  std::memcpy(rec, Image(s), item::kItemCode.width);
  s.produto.set_key_of_reference(records::kItemKeyCode);
  return s.produto.ReadKey(lock);
}

bool ActionEndsCascade(char code) { return std::strchr("ABCDMN", code) != nullptr && code != 0; }

}  // namespace

const common::MaintenanceSpec kItemMaintenance = {
    {blk::kItemImage, blk::kItemImage + item::kItemCode.offset},
    {"Informe o código e abra o item antes de incluir, alterar ou excluir",
     "Código difere do item exibido"},
    {"INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", "ALTERAÇÃO PEÇA/INSUMO: CÓDIGO: ",
     "EXCLUSÃO PEÇA/INSUMO: CÓDIGO: ", ItemAuditFields}};

int EanCheckDigit(const char* ean13) {
  int odd = 0, even = 0;
  for (int i = 0; i < 12; ++i) {
    const int d = ean13[i] & 0x0F;  // as digit fields are read
    (i % 2 == 0 ? odd : even) += d;
  }
  const int s = 3 * even + odd;
  return s % 10 == 0 ? 0 : 10 - s % 10;
}

bool EanIsValid(const char* ean13) { return EanCheckDigit(ean13) == (ean13[12] & 0x0F); }

void ShowItem(ItemRegisterState& s) {
  const Status opened = s.produto.Open(rf::OpenMode::kInput);
  search::ClearItemPickList(s.block, search::kRegisterRows);
  s.maintenance.Forget();
  if (IsBlank(Field(Image(s), item::kItemCode))) {
    s.dialog.set_action('D');
    s.produto.Close();
    return;
  }
  Status read = opened;
  if (opened.ok()) read = ReadByCode(s, /*lock=*/false);
  if (!read.ok() && !read.invalid_key()) {
    // Nothing is shown from a read that failed: the start screen says why.
    s.produto.Close();
    if (Message(s, common::FileFailureText(read, common::FileStep::kRead))) {
      ShowGeneral(s, kStateStart);
    }
    return;
  }
  char* rec = s.produto.record();
  if (read.invalid_key()) {
    records::InitNewItem(rec);  // the typed code on a new record
    std::memcpy(rec, Image(s), item::kItemCode.width);
  }
  s.block[blk::kScreenState] = read.ok() ? kStateOnFile : kStateNew;
  ledger::DaysSince(rec, sys::Today());
  const char read_kind = rec[item::kApplicabilityKind.offset];
  std::memcpy(Image(s), rec, records::kItemRecordLength);
  s.maintenance.Shown();
  const char* last = rec + item::kLastEntryDate.offset;  // YYYYMMDD to DDMMYYYY
  char* shown = s.block + blk::kLastEntryDateShown;
  std::memcpy(shown, last + 6, 2);
  std::memcpy(shown + 2, last + 4, 2);
  std::memcpy(shown + 4, last, 4);

  auto done = [&s] { s.produto.Close(); };
  for (const char* step : {"SHOW-GERAL", "HAB-MODELO", "HAB-COMB"}) {
    if (!Screen(s, step)) return done();
    if (ActionEndsCascade(s.dialog.action())) return done();
  }
  char* image = Image(s);
  char* codes = image + item::kApplicabilityCodes.offset;
  const char kind = image[item::kApplicabilityKind.offset];
  if (kind != read_kind) {
    for (int k = 0; k < 6; ++k) std::memcpy(codes + 3 * k, "001", 3);
  }
  ClearItemCodeLists(s.block);
  if (kind >= '1' && kind <= '3') {
    if (!LoadApplicabilityList(s, kind - '0')) return done();
    LookUpApplicabilityCodes(s, kind - '0');
  }
  if (!Screen(s, "CONTINUA")) return done();
  if (image[item::kApplicabilityKind.offset] > '3') {
    for (int k = 0; k < 6; ++k) std::memcpy(codes + 3 * k, "001", 3);
  }
  done();
}

// The three operations go through the maintenance routine every register
// shares; the general screen follows unless a failed message call is making
// the program leave.
void InsertItem(ItemRegisterState& s) {
  s.maintenance.Insert(s.user, {ItemChecks, {}});
  if (!s.dialog.leaving()) ShowGeneral(s, kStateStart);
}

void ChangeItem(ItemRegisterState& s) {
  s.maintenance.Change(s.user, {ItemChecks, KeepMovementFields});
  if (!s.dialog.leaving()) ShowGeneral(s, kStateStart);
}

void DeleteItem(ItemRegisterState& s) {
  s.maintenance.Delete(s.user);
  if (!s.dialog.leaving()) ShowGeneral(s, kStateStart);
}

}  // namespace qv::items
