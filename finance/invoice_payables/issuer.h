// The issuer of the picked document among the persons (QVMAN12.DTA): found
// by its CNPJ or CPF, linked by a code the user types, or registered as a new
// supplier under the lowest free code.
//
// The person file is open for update (manual locks) in the caller's hands.
// Only class "0" is a record read: a read that fails is never taken as found
// nor as "not there", and ends the look-up with the status text. A new
// person whose code another workstation took in the meantime ("22") takes
// the next free code, as often as that happens; a code that is refused and
// then found free again ends the tries with the status text.
//
// The dialogue when no person carries the identifier: the message
// "Cadastro fornecedor não localizado " and the question (the form's
// "TESTA-CAD"), until the user registers, gives up or types a code that
// links. A failed form call counts as giving up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qvmap05 {

inline constexpr char kIssuerNotFoundText[] = "Cadastro fornecedor não localizado ";
inline constexpr char kIssuerMismatchText[] = "CNPJ/CPF não coincidente   ";

// The user's answer at "TESTA-CAD".
struct IssuerAnswer {
  enum Kind { kRegister, kGiveUp, kCode, kFormFailed } kind = kGiveUp;
  std::string code;  // kCode: six digits
};

struct IssuerDialogue {
  std::function<void(const std::string& utf8)> message;  // "MENSAGEM"
  std::function<IssuerAnswer()> ask;                      // "TESTA-CAD"
};

enum class IssuerOutcome {
  kFound,       // a person carries the identifier
  kLinked,      // the typed code's person carries it (its digits repaired if need be)
  kRegistered,  // written as a new supplier
  kGivenUp,     // the user said no, or the form failed
  kFailed,      // the person file answered a failure: its text was shown
};

// Sets the person code (offset 0) of `issuer` (a PersonRecord image); on
// kGivenUp and kFailed the code stays 000000 and the caller gives the
// document up.
IssuerOutcome LookUpIssuer(qv::rf::RecordFile& persons, std::string_view issuer14,
                           std::string* issuer, const IssuerDialogue& dialogue);

// The lowest code not on file, from 000001 ("" with the failing status).
std::string LowestFreeCode(qv::rf::RecordFile& persons, qv::rf::Status* status);

// The message of a failed person-file step: the status text (the table of
// run-time errors for class "9", "Erro indeterminado: nnn" for a number it
// lacks), " - " and the path's first 25 characters up to a double blank,
// cut at 100 (UTF-8). `known` says whether a class "9" number of the table
// was named (SINAL-STATUS "9").
std::string FileStatusMessage(qv::rf::Status status, std::string_view path, bool* known);

}  // namespace qvmap05
