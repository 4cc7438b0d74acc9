// QVMANX1's entry, start-up, main steps and the item grid's loop.
#include <cstring>

#include "common/data_paths.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "maintenance/invoice_import/grid.h"
#include "maintenance/invoice_import/invoice_import.h"
#include "maintenance/invoice_import/invoice_reading.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"

namespace qvmanx1 {

namespace rec = qv::records;

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  ClearItemGrid(d);
  d[kGarage] = '0';
  d[kUnused2002] = '0';
  std::memset(d + kRowCounter, '0', 4 + 8 + 8 + 3 + 1);  // counter, costs, units, 2026
}

ImportState::ImportState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      items(rec::ItemFileDescriptor()),
      ledger(rec::ItemLedgerDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &items, &ledger});
}

void InvoiceImport::Message(std::string_view utf8) { s_.return_code = d_.ShowMessage(utf8); }

void InvoiceImport::NotImported() {
  std::memset(file_name(), ' ', 90);
  Message("Arquivo não importado");
}

bool InvoiceImport::ItemDialog() {
  s_.return_code = d_.CallDialog("INICIAR");
  int page = 1;
  FillItemPage(db(), s_.invoice, page);
  for (;;) {
    s_.return_code = d_.CallDialog("MOSTRAR");
    // A failed form call leaves as "C" would: the page cannot repeat without end.
    if (Failed()) return false;
    switch (d_.action()) {
      case 'C':
        return false;
      case 'R':
        SaveItemMarks(db(), &s_.invoice);
        return true;
      case 'A':
        SaveItemMarks(db(), &s_.invoice);
        page = PreviousPage(page);
        FillItemPage(db(), s_.invoice, page);
        break;
      case 'P':
        SaveItemMarks(db(), &s_.invoice);
        page = NextPage(page);
        FillItemPage(db(), s_.invoice, page);
        break;
      default:
        break;  // the same page again, as the screen left it
    }
  }
}

void InvoiceImport::Run() {
  std::memset(p_.item(4), '0', 14);
  std::memset(p_.item(5), '0', 8);
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  s_.items.set_path(std::string_view(s_.item_path, 100));
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  s_.today = qv::sys::Today();

  s_.invoice = InvoiceData();
  const std::string name(qv::sys::TrimRight(std::string_view(file_name(), 90)));
  const ReadResult read = ReadInvoiceFile("C:\\QV\\TMP\\" + name, &s_.invoice);
  if (read.outcome == ReadOutcome::kNoFile) {
    // The frame's local-file error, as for every local file without a status
    // item: opening it as ARQXM1 reports the status and ends the run.
    qv::rf::FileDescriptor xml;
    xml.select_name = "ARQXM1";
    xml.organization = qv::rf::Organization::kLineSequential;
    xml.record_length = 1000;
    xml.has_status_item = false;
    qv::rf::RecordFile file(xml);
    file.set_path("C:\\QV\\TMP\\" + name);
    if (file.Open(qv::rf::OpenMode::kInput).ok()) file.Close();
    std::memset(file_name(), ' ', 90);  // a report that returned: not imported
    s_.return_code = d_.CallDialog("FINALIZA");
    return;
  }
  if (read.outcome != ReadOutcome::kRead) {
    // Not a readable NF-e: nothing is shown as items, matched or written,
    // and QVMAN18 is not called.
    std::memset(file_name(), ' ', 90);
    Message(OutcomeText(read.outcome));
    if (!Failed()) Message("Arquivo não importado");
  } else if (!ItemDialog()) {
    NotImported();
  } else {
    MatchItems();
    if (qv::sys::TrimRight(std::string_view(file_name(), 90)).empty()) {
      Message("Arquivo não importado");
    } else {
      std::memcpy(p_.item(4), s_.invoice.header.data() + header::kIssuerId, 14);
      std::memcpy(p_.item(5), s_.invoice.header.data() + header::kNumber, 8);
      EnterInvoiceStock();
    }
  }
  s_.return_code = d_.CallDialog("FINALIZA");
}

}  // namespace qvmanx1

namespace {

void ImportMain(qvmanx1::ImportState& s, qv::frame::Params& p) { qvmanx1::InvoiceImport(s, p).Run(); }

// The user (10), the value factor (10 digits, 4 decimals), the file name in
// C:\QV\TMP (90, blanked when not imported), the issuer's CNPJ out (14) and
// the invoice number out (8).
constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}, {90}, {14}, {8}};

}  // namespace

QV_MODULE(QVMANX1, qvmanx1::ImportState, ImportMain, kItems)
