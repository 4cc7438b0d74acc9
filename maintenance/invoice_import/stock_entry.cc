// EnterInvoiceStock and CreateRegisterItem.
//
// EnterInvoiceStock: every matched, kept row is entered into the form's
// garage ("1"-"5", else "6", which 201 records), each under its item's lock.
// A row whose item is not on file is skipped; one held elsewhere or not
// read, one whose ledger name the check refuses, or whose quantity, stock or
// costs would not fit, is refused before any write of its own and named in
// one message at the end; a ledger still refused after its retry puts the
// item back as read. The rows' writes are one run: the whole invoice lands
// on file at its end, or nothing of it (a process killed halfway leaves no
// row entered, so the invoice imported again is entered once); a commit that
// fails says its status text and "Arquivo não importado". Once the invoice
// is on file QVMAN18 receives it, whatever was entered. The items the
// matching registered are stored before, each on its own.
//
// CreateRegisterItem: the new item's code is, in this order, the row's
// supplier code, its EAN (13 digits and 7 blanks), the lowest free number
// "000001".. (6 digits and 14 blanks); a code the name check refuses is
// unusable, a taken one gives way to the number; the search stops at a
// failing read or past 999999 with a message; a duplicate on the write (a
// workstation that took the number meanwhile) takes the next free number.
#include <cstring>
#include <string>
#include <vector>

#include "common/ledger/post_item_ledger.h"
#include "common/records/item_record.h"
#include "common/file_status/file_status.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_screen.h"
#include "common/stock/stock_update.h"
#include "maintenance/invoice_import/entry_rules.h"
#include "maintenance/invoice_import/invoice_import.h"
#include "platform/loader/loader.h"
#include "platform/recfile/run.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;
namespace item = qv::records::item;
using qv::sys::ReadDigits;
using qv::sys::Wide;

namespace {

constexpr char kTooLarge[] = "Valor excede o limite do campo";
constexpr char kNotMade[] = "Razão do item não atualizado: entrada não efetuada";
constexpr char kNotEntered[] = "Itens não lançados: ";
constexpr char kNoFreeCode[] = "Não há código livre para o novo item";

// The code is one the name check lets name a ledger file.
bool Usable(const std::string& code20) {
  const std::string_view code = qv::sys::TrimRight(code20);
  return !code.empty() && qv::sys::CheckDataName(code);
}

}  // namespace

bool InvoiceImport::CreateRegisterItem(char* row, char* code20) {
  qv::rf::RecordFile& items = s_.items;
  items.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  items.set_key_of_reference(qv::records::kItemKeyCode);
  auto fail = [&](const std::string& why) {
    if (items.is_open()) items.Close();
    Message(why);
    if (!Failed()) NotImported();
    return false;
  };
  if (!items.status().ok())
    return fail(qv::common::FileFailureText(items.status(), qv::common::FileStep::kRead));

  // Free: the read answers not found. Taken: found. Anything else stops.
  enum class Free { kYes, kNo, kFailed };
  auto is_free = [&](const std::string& code) {
    std::memcpy(items.record(), code.data(), 20);
    const qv::rf::Status s = items.ReadKey();
    if (s.invalid_key()) return Free::kYes;
    if (s.ok()) return Free::kNo;
    return Free::kFailed;
  };

  std::vector<std::string> preferences;
  const std::string supplier(row + ir::kSupplierCode, 20);
  if (Usable(supplier)) preferences.push_back(supplier);
  if (!qv::sys::IsAllZeros(row + ir::kEan, 13)) {
    const std::string ean = std::string(row + ir::kEan, 13) + std::string(7, ' ');
    if (Usable(ean) && ean != supplier) preferences.push_back(ean);
  }
  std::string chosen;
  for (const std::string& code : preferences) {
    const Free f = is_free(code);
    if (f == Free::kFailed)
      return fail(qv::common::FileFailureText(items.status(), qv::common::FileStep::kRead));
    if (f == Free::kYes) {
      chosen = code;
      break;
    }
  }
  int number = 0;
  char rec[qv::records::kItemRecordLength];
  for (;;) {
    if (chosen.empty()) {
      for (;;) {
        if (++number > 999999) return fail(kNoFreeCode);
        char digits[6];
        qv::sys::StoreLast(digits, 6, number);
        const std::string code = std::string(digits, 6) + std::string(14, ' ');
        const Free f = is_free(code);
        if (f == Free::kFailed)
          return fail(qv::common::FileFailureText(items.status(), qv::common::FileStep::kRead));
        if (f == Free::kYes) {
          chosen = code;
          break;
        }
      }
    }
    BuildNewItem(rec, row, chosen.data());
    items.SetRecord(std::string_view(rec, sizeof rec));
    const qv::rf::Status w = items.Write();
    if (w.ok()) break;
    // Another workstation wrote this code meanwhile: the next free number.
    if (!w.invalid_key())
      return fail(qv::common::FileFailureText(w, qv::common::FileStep::kStore));
    chosen.clear();
  }
  std::memcpy(row + ir::kSupplierCode, chosen.data(), 20);
  std::memcpy(code20, chosen.data(), 20);
  items.Close();
  return true;
}

void InvoiceImport::EnterInvoiceStock() {
  qv::rf::RecordFile& items = s_.items;
  qv::rf::Run run;  // the whole invoice; rolled back unless committed
  items.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  const char form_garage = db()[kGarage];
  const char garage = EntryGarage(form_garage);
  const char* h = s_.invoice.header.data();
  std::string not_entered;
  std::string first_reason;
  for (int n = 1; n <= qv::records::kInvoiceItemRows; ++n) {
    const char* row = s_.invoice.row(n);
    if (qv::sys::TrimRight(qv::sys::GetBytes(row, ir::kDescription, 50)).empty()) break;
    if (row[ir::kImportMark] == '0') continue;
    if (qv::sys::TrimRight(qv::sys::GetBytes(row, ir::kRegisterCode, 20)).empty()) continue;

    std::string refusal;
    do {
      const qv::stock::ItemRead read =
          qv::stock::ReadItemForMovement(items, row + ir::kRegisterCode, &refusal);
      if (read == qv::stock::ItemRead::kGone) break;  // not on file: skipped
      if (read != qv::stock::ItemRead::kRead) break;
      char as_read[qv::records::kItemRecordLength];
      std::memcpy(as_read, items.record(), sizeof as_read);
      const Wide quantity = EntryQuantity(row);
      const Wide cost = EntryUnitCost(row);
      char changed[qv::records::kItemRecordLength];
      std::memcpy(changed, as_read, sizeof changed);
      qv::stock::EditedEntry edited;
      const qv::stock::StockEntry entry{cost,
                                        quantity,
                                        s_.today,
                                        garage,
                                        factor(),
                                        std::string_view(h + header::kIssuerName, 50),
                                        std::string_view(h + header::kIssuerPhone, 15)};
      if (!qv::sys::Fits(quantity, 10) || !qv::stock::UpdateItemStock(changed, entry, &edited)) {
        refusal = kTooLarge;
        break;
      }
      if (!qv::stock::LedgerNameUsable(s_.data_root, as_read, &refusal)) break;
      qv::ledger::LedgerMovement movement;
      movement.item_code = std::string_view(as_read, 20);
      movement.garage = garage;
      movement.date = s_.today;
      movement.quantity = quantity;
      movement.kind = qv::ledger::LedgerMovementKind::kEntry;
      movement.unit_value = cost;
      if (!qv::stock::StoreItemMovement(items, s_.ledger, s_.data_root, as_read, changed, movement,
                                        kNotMade, &refusal)) {
        break;
      }
      char line[qv::stock::kStockLogLineWidth];
      BuildInvoiceLogLine(line, form_garage, changed, quantity, cost, h + header::kNumber,
                          h + header::kIssuerName);
      s_.return_code = qv::stock::WriteStockLog(user(), line);
    } while (false);
    if (!refusal.empty()) {
      if (!not_entered.empty()) not_entered += ", ";
      not_entered += std::to_string(n);
      if (first_reason.empty()) first_reason = refusal;
    }
  }
  const qv::rf::Status stored = run.Commit();
  if (items.is_open()) items.Close();  // the locks of the rows end with the run
  if (!stored.ok()) {
    // Nothing of the invoice is on file: the user is told, and the invoice
    // can be imported again.
    Message(qv::common::FileFailureText(stored, qv::common::FileStep::kStore));
    if (!Failed()) NotImported();
    return;
  }

  char date[8];
  char number[8];
  std::memcpy(date, h + header::kIssueDate, 8);
  std::memcpy(number, h + header::kNumber, 8);
  s_.return_code = qv::loader::CallProgram(
      "C:\\QV\\PRG\\QVMAN18.DLL",
      {{date, 8}, {s_.invoice.totals.data(), 112}, {number, 8}, {s_.invoice.tax.data(), 176}});
  if (!not_entered.empty()) Message(kNotEntered + not_entered + " (" + first_reason + ")");
}

}  // namespace qvmanx1
