// The two readings of an NF-e or CT-e copy, as rule tables over the fiscal
// XML reader (common/fiscal_xml):
//   * ReadListRow (the document list): number, issue date, the issuer's CNPJ
//     or CPF and name, into one 191-byte row of the list; reading ends at the
//     recipient's first identifier;
//   * ReadDocumentFields (the picked document): FiscalDocumentData and the
//     issuer as a PersonRecord image.
//
// Both read through the parser, so an indented and a one-line document give
// the same row and fields. The document's own values win: the first `nNF` or
// `nCT`, the first `dEmi` or else the date part of the first `dhEmi`, the
// first `vNF` or `vTPrest` (a CT-e's transported invoices and an NF-e's
// referenced ones never replace them). The issuer is what stands inside
// `emit`, the recipient inside `dest`; an element that closes the issuer
// block is still the issuer's. Texts come decoded to Windows-1252.
//
// A copy that cannot be read (not well formed, a DTD, too large, neither
// NF-e nor CT-e) gives a DocumentProblem: its list row carries the reason as
// its text, and nothing of it is ever imported.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qvmap05 {

inline constexpr int kListRowLength = 191;
namespace list_row {
inline constexpr int kCnpj = 0;       // X(14) the identifier as written
inline constexpr int kNumber = 14;    // 9(6)
inline constexpr int kKind = 20;      // 9(1) "0" none, "1" CNPJ, "2" CPF
inline constexpr int kFileName = 21;  // X(90)
inline constexpr int kText = 111;     // X(80)
inline constexpr int kTextWidth = 80;
}  // namespace list_row

enum class DocumentProblem {
  kNone,
  kUnreadable,   // the file could not be read
  kTooLarge,     // over the reader's size bound
  kInvalidXml,   // not well formed, a DTD or entity declaration, too deep
  kNotDocument,  // neither an NF-e nor a CT-e
};

// The reason shown for a document that is not imported (UTF-8); empty for kNone.
std::string_view ProblemText(DocumentProblem problem);

// A cleared list row: kind "0", number 000000, texts blank.
void ClearListRow(char* row);

struct ListReading {
  DocumentProblem problem = DocumentProblem::kNone;
  std::string issue_date = "00000000";  // YYYYMMDD; zeros when none
  std::string number = "000000";
};

// Fills `row` (kListRowLength bytes) from a copy's bytes and its file name
// (first 90 characters). A document with a problem gets kind "0", number
// 000000, no identifier and the reason as its text.
ListReading ReadListRow(std::string_view bytes, std::string_view file_name, char* row);

// The row of a document that cannot be read: the reason as its text.
void ListProblemRow(DocumentProblem problem, std::string_view file_name, char* row);

inline constexpr int kInstallmentRows = 36;
inline constexpr int kIssuerRecordLength = 320;

struct Installment {
  std::string due = "00000000";                // DDMMYYYY
  std::string amount = "00000000000000";       // 9(12)V99
};

// What the picked document leaves for the rest of the import.
struct FiscalDocumentData {
  std::string number = "000000";                // 9(6)
  std::string issue_date = "00000000";          // YYYYMMDD
  std::string issue_ddmmyyyy = "00000000";
  std::string nature = std::string(50, ' ');    // natOp, upper-cased
  std::string issuer_id = "00000000000000";     // CNPJ, or 000 and the CPF
  char issuer_kind = '1';                       // "1" CNPJ, "2" CPF; kept from the last document
  std::string total = "00000000000000";         // 9(12)V99
  std::array<Installment, kInstallmentRows> installments;
  int installment_count = 0;
  std::string issuer;                           // REGISTRO-EMITENTE, 320 bytes
};

// Reads the picked copy into `data` (every item but issuer_kind set afresh).
// On a problem the items keep their start values: issuer_id stays zero.
DocumentProblem ReadDocumentFields(std::string_view bytes, FiscalDocumentData* data);

// The 18-character display form of a CNPJ (99.999.999/9999-99) or, for kind
// "2", of the CPF in its 11 low-order digits, right-aligned (999.999.999-99).
std::string FormatCnpjCpf(std::string_view id14, char kind);

// Appends the number to a 30-character address: after the text that stands
// before the address's first pair of blanks, one blank and as much of the
// number (up to its own first pair of blanks) as fits.
void AppendAddressNumber(char* address30, std::string_view number_text);

}  // namespace qvmap05
