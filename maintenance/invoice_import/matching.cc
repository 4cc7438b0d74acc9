// ASSOCIA_ITENS_NFE: every kept invoice row tied to one register item and
// costed, or the import abandoned (the file name blank, "Arquivo não
// importado" shown here once and once more by the frame).
//
// Per row, up to the first blank description: its EAN on the EAN key (the
// first record of that EAN), then its supplier code as an item code, then the
// pick dialog QVMANX2, whose answer "3" abandons, "4" registers the row as a
// new item, and anything else names the item chosen. Only status "0x" is a
// record read; any failure of the register (a status above "2") abandons the
// import with its text, and is never a match. The code and the answer are
// blanked before every call, so a dialog that did not run abandons too.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/item_record.h"
#include "maintenance/invoice_import/costing.h"
#include "maintenance/invoice_import/invoice_import.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;
namespace item = qv::records::item;
using qv::sys::ReadDigits;
using qv::sys::Wide;

namespace {

constexpr char kPickPath[] = "C:\\QV\\PRG\\QVMANX2.DLL";

enum class Found { kYes, kNo, kFailed };

Found Classify(const qv::rf::Status& s) {
  if (s.ok()) return Found::kYes;
  if (s.invalid_key() || s.at_end()) return Found::kNo;
  return Found::kFailed;
}

}  // namespace

void InvoiceImport::MatchItems() {
  qv::rf::RecordFile& items = s_.items;
  items.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  bool abandoned = !items.status().ok();
  if (abandoned) {
    Message(qv::common::FileFailureText(items.status(), qv::common::FileStep::kRead));
    if (!Failed()) NotImported();
  }
  for (int n = 1; !abandoned && n <= qv::records::kInvoiceItemRows; ++n) {
    const char* row = s_.invoice.row(n);
    if (qv::sys::TrimRight(qv::sys::GetBytes(row, ir::kDescription, 50)).empty()) break;
    if (row[ir::kImportMark] == '0') continue;
    if (!MatchRow(n, &abandoned)) break;
  }
  if (items.is_open()) items.Close();
}

// One row: false when the matching is over (abandoned or a forms failure).
bool InvoiceImport::MatchRow(int n, bool* abandoned) {
  qv::rf::RecordFile& items = s_.items;
  char* row = s_.invoice.row(n);
  auto abandon = [&](bool failure) {
    *abandoned = true;
    if (failure) Message(qv::common::FileFailureText(items.status(), qv::common::FileStep::kRead));
    if (!Failed()) NotImported();
    return false;
  };

  // The EAN key: the first record with the row's EAN.
  if (!qv::sys::IsAllZeros(row + ir::kEan, 13)) {
    std::memcpy(items.record() + item::kEan.offset, row + ir::kEan, 13);
    items.set_key_of_reference(qv::records::kItemKeyEan);
    Found f = Classify(items.Start(qv::rf::Relation::kEqual));
    if (f == Found::kYes) f = Classify(items.ReadNext());
    if (f == Found::kFailed) return abandon(true);
    if (f == Found::kYes) {
      char record[qv::records::kItemRecordLength];
      std::memcpy(record, items.record(), sizeof record);
      return Accept(n, record, abandoned);
    }
  }
  // The supplier's code as an item code.
  if (!qv::sys::TrimRight(qv::sys::GetBytes(row, ir::kSupplierCode, 20)).empty()) {
    std::memcpy(items.record(), row + ir::kSupplierCode, 20);
    items.set_key_of_reference(qv::records::kItemKeyCode);
    const Found f = Classify(items.ReadKey());
    if (f == Found::kFailed) return abandon(true);
    if (f == Found::kYes) {
      char record[qv::records::kItemRecordLength];
      std::memcpy(record, items.record(), sizeof record);
      std::memcpy(row + ir::kEan, record + item::kEan.offset, 13);
      return Accept(n, record, abandoned);
    }
  }
  // The pick dialog, its out-items blank before the call.
  char code[20];
  char answer[1];
  std::memset(code, ' ', sizeof code);
  answer[0] = ' ';
  s_.return_code = qv::loader::CallProgram(
      kPickPath, {{code, 20}, {row, ir::kImportMark + 1}, {row + ir::kDescription, 50}, {answer, 1}});
  if (answer[0] == '3') return abandon(false);
  if (answer[0] == '4') {
    items.Close();
    const bool created = CreateRegisterItem(row, code);
    items.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
    if (!created) {
      *abandoned = true;
      return false;  // CreateRegisterItem has said why, and "Arquivo não importado"
    }
  }
  std::memcpy(items.record(), code, 20);
  items.set_key_of_reference(qv::records::kItemKeyCode);
  const Found f = Classify(items.ReadKey());
  if (f == Found::kFailed) return abandon(true);
  if (f == Found::kNo) return abandon(false);
  char record[qv::records::kItemRecordLength];
  std::memcpy(record, items.record(), sizeof record);
  std::memcpy(row + ir::kEan, record + item::kEan.offset, 13);
  return Accept(n, record, abandoned);
}

bool InvoiceImport::Accept(int n, const char* record, bool* abandoned) {
  if (CostAndAccept(n, record)) return true;
  *abandoned = true;
  return false;
}

// CostInvoiceItem with the cost check window: false after a forms failure
// in the window (the import is then abandoned, nothing entered).
bool InvoiceImport::CostAndAccept(int n, const char* record) {
  char* row = s_.invoice.row(n);
  if (row[ir::kCostedMark] == '1') return true;
  char held[qv::records::kItemRecordLength];  // the units changed here stay in this copy
  std::memcpy(held, record, sizeof held);
  const Wide register_cost = ReadDigits(held + item::kLastEntryPrice.offset, 10);
  for (;;) {
    Wide units = ReadDigits(held + item::kPurchaseFactor.offset, 5);
    if (units.zero()) units = 1;
    qv::sys::StoreLast(row + ir::kUnitsPerPurchaseUnit, 10, units * 10000);
    const RowCost cost = CostRow(row, s_.invoice.totals.data(), units, register_cost);
    StoreCostInTotals(cost, s_.invoice.totals.data());
    if (cost.check) {
      qv::sys::StoreLast(db() + kRegisterCost, 8, register_cost / 100);
      qv::sys::StoreLast(db() + kNewCost, 8, cost.stock_unit_cost / 100);
      const std::string shown(held + item::kPurchaseFactor.offset + 2, 3);
      std::memcpy(db() + kUnitsShown, shown.data(), 3);
      std::memcpy(db() + kCheckDescription, held + item::kDescription.offset, 40);
      s_.return_code = d_.CallDialog("INI-TELA");
      if (!Failed()) s_.return_code = d_.CallDialog("FIM-TELA");
      if (Failed()) return false;
      std::string typed(db() + kUnitsShown, 3);
      for (char& c : typed)
        if (c < '0' || c > '9') c = '0';
      // The three digits left as shown accept the row as costed.
      if (typed != shown) {
        std::memcpy(held + item::kPurchaseFactor.offset, ("00" + typed).data(), 5);
        continue;
      }
    }
    std::memcpy(row + ir::kRegisterCode, held + item::kItemCode.offset, 20);
    qv::sys::StoreLast(row + ir::kUnitPrice, 9, cost.stock_unit_cost / 10);
    row[ir::kCostedMark] = '1';
    return true;
  }
}

}  // namespace qvmanx1
