// QVMANX1, the invoice stock import: its working storage and its routines.
//
// Called from outside the system with the user, the value factor and the name
// of an NF-e file in C:\QV\TMP (90), it returns the issuer's CNPJ (14) and
// the invoice number (8), both zeros until the invoice is imported; the name
// becomes 90 blanks when it is not.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   PRODUTO    items (QVMAN02.DTA): input for the matching, update for a new
//              item and for the stock entry (each row's lock from its read to
//              the release after its log line)
//   RAZAO      the item's ledger (\QV\RAZ\<code>.DTA): inside PostItemLedger
// The NF-e itself is read whole by the fiscal XML reader (invoice_reading.h).
//
// Sources, in the order the behaviour runs:
//   main.cc         entry, start-up, the main steps, the item grid's loop,
//                   the outcomes
//   matching.cc     ASSOCIA_ITENS_NFE: EAN, supplier code, the pick dialog
//                   QVMANX2, costing with the cost check window
//   stock_entry.cc  EnterInvoiceStock, CreateRegisterItem, the QVMAN18 call
//   invoice_reading.cc, grid.cc, costing.cc, entry_rules.cc: the rules
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "maintenance/invoice_import/invoice_data.h"
#include "maintenance/invoice_import/layout.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qvmanx1 {

struct ImportState : qv::frame::ProgramState {
  ImportState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char item_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
  qv::rf::RecordFile ledger;

  InvoiceData invoice;
  std::string today;  // YYYYMMDD, taken once
};

class InvoiceImport {
 public:
  InvoiceImport(ImportState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* user() const { return p_.item(1); }
  qv::sys::Wide factor() const { return qv::sys::ReadDigits(p_.item(2), 10); }
  char* file_name() const { return p_.item(3); }
  char* db() { return s_.data; }
  bool Failed() const { return d_.error_code() != 0; }
  void Message(std::string_view utf8);
  void NotImported();  // the name blank and "Arquivo não importado"

  // main.cc
  bool ItemDialog();  // true on "R"
  // matching.cc
  void MatchItems();
  bool MatchRow(int n, bool* abandoned);
  bool Accept(int n, const char* record, bool* abandoned);
  bool CostAndAccept(int n, const char* record);
  // stock_entry.cc
  bool CreateRegisterItem(char* row, char* code20);
  void EnterInvoiceStock();

  ImportState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvmanx1
