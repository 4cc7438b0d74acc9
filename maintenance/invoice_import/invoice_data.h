// The invoice of one call of QVMANX1: its header, its item table and the two
// blocks handed to QVMAN18. Nothing of it is stored in a file; the reader
// (invoice_reading.h) fills it, the item grid, the matching and the stock
// entry read it and write only their own fields.
#pragma once

#include <array>

#include "common/records/invoice_blocks.h"

namespace qvmanx1 {

// InvoiceHeader, 157 bytes: the invoice as a whole.
namespace header {
inline constexpr int kIssueDate = 0;     // 9(8) DDMMYYYY
inline constexpr int kNumber = 8;        // 9(8)
inline constexpr int kIssuerId = 16;     // 9(14), CNPJ or CPF
inline constexpr int kIssuerName = 30;   // X(50)
inline constexpr int kIssuerPhone = 80;  // X(15)
inline constexpr int kIssuerIe = 95;     // X(18)
inline constexpr int kAccessKey = 113;   // X(44)
inline constexpr int kLength = 157;
}  // namespace header

struct InvoiceData {
  std::array<char, header::kLength> header;
  std::array<char, qv::records::kInvoiceItemRowLength * qv::records::kInvoiceItemRows> items;
  std::array<char, qv::records::kInvoiceTotalsBlockLength> totals;
  std::array<char, qv::records::kInvoiceTaxBlockLength> tax;

  InvoiceData();  // the initial state: zeros and blanks as before reading
  char* row(int n) { return items.data() + (n - 1) * qv::records::kInvoiceItemRowLength; }
  const char* row(int n) const {
    return items.data() + (n - 1) * qv::records::kInvoiceItemRowLength;
  }
  // Rows from 1 up to the first whose description is blank (at most 400):
  // the items the later steps take.
  int RowsInUse() const;
};

}  // namespace qvmanx1
