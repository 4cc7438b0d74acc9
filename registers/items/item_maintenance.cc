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

// The checks of insert and change, in their order; false after the message.
// `ok` tells the caller whether the message call itself worked.
bool Checked(ItemRegisterState& s, bool* ok) {
  const char* image = Image(s);
  const char* text = nullptr;
  if (!EanIsValid(image + item::kEan.offset)) {
    text = "Erro no código EAN";
  } else if (IsBlank(Field(image, item::kItemCode))) {
    text = "Erro no código ítem";
  } else if (IsBlank(Field(image, item::kDescription))) {
    text = "Erro na descrição do ítem";
  }
  *ok = true;
  if (text == nullptr) return true;
  *ok = Message(s, text);
  return false;
}

// The audit line: prefix, item code, " DESCRIÇÃO: " and as much of the
// description as fills the 102 characters.
void Audit(ItemRegisterState& s, const char* prefix, const char* rec) {
  common::AuditText text;
  text.Literal(prefix)
      .Field(rec + item::kItemCode.offset, item::kItemCode.width)
      .Literal(" DESCRIÇÃO: ")
      .Field(rec + item::kDescription.offset, item::kDescription.width);
  s.return_code = common::WriteAuditLog(s.user, text);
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

// Ends a change, insert or delete: close, start screen.
void Finish(ItemRegisterState& s) {
  s.produto.Close();
  ShowGeneral(s, kStateStart);
}

bool ActionEndsCascade(char code) { return std::strchr("ABCDMN", code) != nullptr && code != 0; }

}  // namespace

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

void InsertItem(ItemRegisterState& s) {
  bool ok = true;
  if (!Checked(s, &ok)) {
    if (ok) ShowGeneral(s, kStateStart);
    return;
  }
  Status status = s.produto.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (status.ok()) {
    s.produto.SetRecord(std::string_view(Image(s), records::kItemRecordLength));
    status = s.produto.Write();
  }
  if (status.ok()) {
    Audit(s, "INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", Image(s));
  } else {
    s.produto.Close();
    if (!Message(s, common::FileFailureText(status, common::FileStep::kStore))) return;
  }
  Finish(s);
}

void ChangeItem(ItemRegisterState& s) {
  bool ok = true;
  if (!Checked(s, &ok)) {
    if (ok) ShowGeneral(s, kStateStart);
    return;
  }
  Status status = s.produto.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (status.ok()) status = ReadByCode(s, /*lock=*/true);
  if (status.invalid_key()) return Finish(s);  // no longer on file: nothing to say
  common::FileStep step = common::FileStep::kRead;
  if (status.ok()) {
    char* rec = s.produto.record();
    char stored[records::kItemRecordLength];
    std::memcpy(stored, rec, sizeof stored);
    std::memcpy(rec, Image(s), records::kItemRecordLength);
    KeepMovementFields(rec, stored);
    status = s.produto.Rewrite();
    if (status.ok()) {
      std::memcpy(Image(s), rec, records::kItemRecordLength);
      Audit(s, "ALTERAÇÃO PEÇA/INSUMO: CÓDIGO: ", rec);
    }
    s.produto.Unlock();
    if (status.ok()) return Finish(s);
    step = common::FileStep::kStore;
  }
  s.produto.Close();
  if (!Message(s, common::FileFailureText(status, step))) return;
  ShowGeneral(s, kStateStart);
}

void DeleteItem(ItemRegisterState& s) {
  Status status = s.produto.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (status.ok()) status = ReadByCode(s, /*lock=*/true);
  if (status.invalid_key()) return Finish(s);
  common::FileStep step = common::FileStep::kRead;
  if (status.ok()) {
    char stored[records::kItemRecordLength];
    std::memcpy(stored, s.produto.record(), sizeof stored);
    status = s.produto.Delete();
    s.produto.Unlock();
    if (status.ok()) {
      Audit(s, "EXCLUSÃO PEÇA/INSUMO: CÓDIGO: ", stored);
      return Finish(s);
    }
    step = common::FileStep::kStore;
  }
  s.produto.Close();
  if (!Message(s, common::FileFailureText(status, step))) return;
  ShowGeneral(s, kStateStart);
}

}  // namespace qv::items
