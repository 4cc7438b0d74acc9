// The hand-off of a document's installments to the installment posting
// library QVMAP05A, and the supplier memory (QVMAN21.DTA) of the three values
// the library hands back.
//
// Each listed installment is offered in document order (a document without
// installments is one, its total due on its issue date); the library answers
// in item 1 the amount it accepted, and what the accepted amounts leave of the
// total is offered again as a rest. A zero answer stops the hand-off. A
// library that cannot be loaded or called counts as a zero answer: an amount
// left as offered by a call that did not run is never taken as accepted.
// The memory is saved only when the hand-off was not stopped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "finance/invoice_payables/document_reading.h"

namespace qvmap05 {

// The eleven items of the call, digits and texts of their exact widths.
struct InstallmentPostingParameters {
  std::string amount = std::string(14, '0');   // 1  9(12)V99 offered; accepted on return
  std::string issue = std::string(8, '0');     // 2  DDMMYYYY
  std::string number = std::string(6, '0');    // 3
  std::string due = std::string(8, '0');       // 4  DDMMYYYY
  std::string supplier = std::string(6, '0');  // 5  person code
  std::string total = std::string(14, '0');    // 6  9(12)V99
  std::string value1 = std::string(4, '0');    // 7  remembered; returned
  std::string value2 = std::string(4, '0');    // 8
  std::string value3 = std::string(10, '0');   // 9
  std::string installment = "00";              // 10 "00" for a single installment
  std::string nature = std::string(50, ' ');   // 11
};

// One call of the library: false when it could not be loaded or called.
using PostingCall = std::function<bool(InstallmentPostingParameters&)>;

inline constexpr char kModuleNotFoundText[] = "Módulo não localizado";
inline constexpr char kPostingLibraryPath[] = "C:\\QV\\PRG\\QVMAP05A.DLL";

// The call of QVMAP05A through the loader, loaded and unloaded around each
// call; false when the library or its entry is not there.
bool CallPostingLibrary(InstallmentPostingParameters& p);

struct HandOffResult {
  bool stopped = false;     // SINAL-ERRO "1": the document is not marked imported
  bool not_loaded = false;  // the stop came from a library that did not run
  int calls = 0;
};

HandOffResult HandOffInstallments(const FiscalDocumentData& document, std::string_view supplier_code,
                                  std::string_view memory_path, const PostingCall& call);

// Items 7 to 9 from the supplier's record; zeros when there is none or it
// cannot be read.
void ReadSupplierMemory(std::string_view memory_path, std::string_view supplier_code,
                        InstallmentPostingParameters* p);

// Stores items 7 to 9 when item 8 or 9 is not zero: a new record takes all
// three, a stored value is replaced only by a non-zero one.
void SaveSupplierMemory(std::string_view memory_path, std::string_view supplier_code,
                        const InstallmentPostingParameters& p);

}  // namespace qvmap05
