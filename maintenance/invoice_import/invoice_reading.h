// Reading an NF-e into the invoice of the call: the element rule table over
// the fiscal XML reader (common/fiscal_xml), the item text line, the per-unit
// values, the unit-price rule, the item sums and, at the end, the netting of
// the invoice's charges.
//
// How the table is offered the document: a container (`total`, `ICMS`,
// `IPI`, `PIS`, `COFINS`, `prod`) acts at its start tag, every other rule at
// the end tag of a leaf, with its text as the value; a leaf without text is a
// missing element. Rules are tried in table order and the first whose name
// and condition hold acts. Three flags place an element: TotalsFlag (set at
// `total`, for good), IssuerFlag (set at the issuer's first `IE`, or when
// `emit` closes) and TaxGroupFlag (the current item's tax group; `PISST`,
// `COFINSST` and `II` leave it as it is, so their values overwrite).
//
// The document's own values win: the first `nNF`, the first `dEmi`, else the
// date part of the first `dhEmi`; nothing inside `NFref` counts as the
// issuer. Reading ends at the first `vNF`.
//
// A document that is not a readable NF-e is not imported and nothing of it
// is kept: see ReadOutcome.
#pragma once

#include <string>
#include <string_view>

#include "maintenance/invoice_import/invoice_data.h"

namespace qvmanx1 {

enum class ReadOutcome {
  kRead,          // the invoice is in the data
  kNoFile,        // the file could not be read: the frame's local-file error
  kInvalidXml,    // malformed, a DTD or entity declaration, too large, too deep
  kNotNfe,        // no infNFe element (a CT-e, an event, anything else)
  kTooManyItems,  // a 401st item
};

// The reason shown before "Arquivo não importado" (UTF-8); empty for kRead
// and kNoFile.
std::string_view OutcomeText(ReadOutcome outcome);

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::kRead;
  int error = 0;  // kNoFile: the host's error number
};

// Reads the document into `data`, which must be in its initial state. On any
// outcome but kRead, `data` is put back to its initial state.
ReadResult ReadInvoiceBytes(std::string_view bytes, InvoiceData* data);
ReadResult ReadInvoiceFile(std::string_view win_path, InvoiceData* data);

// The invoice's other charges and discount less what the items carry
// themselves: a larger invoice value keeps the difference, an equal one
// becomes zero, a smaller one stays.
void NetInvoiceCharges(char* totals_block);

// The grid line's appended part of a value: the text before its first pair
// of adjacent blanks.
std::string_view AppendedPart(std::string_view value_text);

}  // namespace qvmanx1
