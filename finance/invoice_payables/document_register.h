// The register of imported and cancelled documents (QVMAN22.DTA,
// ImportedDocumentRecord) as the import uses it, and the grace rule.
//
// Each operation opens the register for update (which creates it empty when
// missing), reads by number and issuer without a lock, writes or deletes,
// and closes it; nothing is held from the check to the mark. Only class "0"
// is a record found and class "2" a record not there: any other status of
// the open or the read refuses the document with the status text, and its
// copy is kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/status.h"

namespace qvmap05 {

// The refusal texts, shown with their trailing blanks (UTF-8).
inline constexpr char kCancelledText[] = "Documento cancelado pelo emissor   ";
inline constexpr char kImportedText[] = "Documento já importado ";
inline constexpr char kGraceText[] = "Documento em prazo de carência ";
// A mark that failed after the hand-off: followed by " - " and the status text.
inline constexpr char kMarkFailedText[] = "Parcelas entregues, documento não registrado";

enum class RegisterAnswer {
  kGoOn,       // not on the register
  kImported,   // refused; the copy goes
  kCancelled,  // refused; the copy goes
  kFailed,     // refused; the copy stays
};

struct RegisterCheck {
  RegisterAnswer answer = RegisterAnswer::kGoOn;
  std::string text;  // the message (UTF-8); empty for kGoOn
};

// `path` is the register's system path; `number6` and `issuer14` digits.
RegisterCheck CheckDocumentRegister(std::string_view path, std::string_view number6,
                                    std::string_view issuer14);

// A document issued on the current day waits: only equal dates refuse
// (YYYYMMDD both; an undated document passes).
bool InGracePeriod(std::string_view issue_yyyymmdd, std::string_view today_yyyymmdd);

// Writes the document as imported when it is not on the register. The status
// of the failed step, or "00" (also when it was there already).
qv::rf::Status MarkDocumentImported(std::string_view path, std::string_view number6,
                                    std::string_view issuer14);

// Records a cancellation, or takes any record of that key off. Nothing is
// done when the number or the issuer is all zeros. The status of a failed
// step, or "00".
qv::rf::Status ToggleCancelledDocument(std::string_view path, std::string_view number6,
                                       std::string_view issuer14);

}  // namespace qvmap05
