/*
 * Settles which person record stands for a document's issuer and puts that person's six-digit code
 * at the front of the caller's image. LookUpIssuer tries the identifier on key 1 first, and only a
 * clean miss opens the dialogue, which loops until an answer links, registers or gives up.
 * Registering draws its code from LowestFreeCode, which works on the same record area and key of
 * reference as its caller. A failed read or store that ends the look-up has its status shown,
 * worded by FileStatusMessage.
 */
#include "finance/invoice_payables/issuer.h"

#include <cstdio>

#include "common/file_status/file_status.h"
#include "common/records/person_record.h"
#include "platform/sys/fields.h"

namespace qvmap05 {

namespace {

namespace rf = qv::rf;
namespace person = qv::records::person;
using qv::sys::GetBytes;
using qv::sys::PutBytes;

void ShowFailure(const IssuerDialogue& d, rf::Status s, std::string_view path) {
  bool known = false;
  d.message(FileStatusMessage(s, path, &known));
}

}  // namespace

std::string FileStatusMessage(rf::Status status, std::string_view path, bool* known) {
  const int n = status.runtime_error();
  std::string text = n >= 0 ? qv::common::RuntimeErrorText(n)
                            : qv::common::FileFailureText(status, qv::common::FileStep::kStore);
  *known = n >= 0 && text.rfind("Erro indeterminado", 0) != 0;
  std::string name(path.substr(0, 25));
  if (const std::size_t pair = name.find("  "); pair != std::string::npos) name.resize(pair);
  text += " - " + name;
  // Cut at 100 characters, never inside a UTF-8 sequence.
  std::size_t chars = 0, i = 0;
  // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) count, so the loop stops on the
  // first byte of character 101 and character 100 stays whole.
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > 100) break;
  }
  text.resize(i);
  return text;
}

// Walks the codes in key order beside a counter; the first code that differs from the counter
// marks a gap. With 000001, 000002 and 000004 on file, the third read meets counter 000003 and
// returns it; without 000004, the end of the file gives the same.
std::string LowestFreeCode(rf::RecordFile& persons, rf::Status* status) {
  persons.set_key_of_reference(0);
  PutBytes(persons.record(), person::kCode.offset, 6, person::kNoPerson);
  rf::Status s = persons.Start(rf::Relation::kGreater, 6);
  int counter = 0;
  char code[8];
  if (s.invalid_key()) {
    *status = rf::Status();
    return "000001";
  }
  while (s.ok()) {
    s = persons.ReadNext();
    ++counter;
    std::snprintf(code, sizeof code, "%06d", counter);
    if (s.at_end() || (s.ok() && GetBytes(persons.record(), 0, 6) != code)) {
      *status = rf::Status();
      return code;
    }
  }
  *status = s;
  return "";
}

IssuerOutcome LookUpIssuer(rf::RecordFile& persons, std::string_view issuer14, std::string* issuer,
                           const IssuerDialogue& dialogue) {
  char* rec = issuer->data();
  PutBytes(rec, person::kCode.offset, 6, person::kNoPerson);
  const std::string& path = persons.path();

  // By the CNPJ or CPF: the first person written with it.
  persons.set_key_of_reference(1);
  PutBytes(persons.record(), person::kDocumentNumber.offset, 14, issuer14);
  rf::Status s = persons.Start(rf::Relation::kEqual, 14);
  if (s.ok()) s = persons.ReadNext();
  if (s.ok()) {
    PutBytes(rec, 0, 6, GetBytes(persons.record(), 0, 6));
    return IssuerOutcome::kFound;
  }
  // An invalid key or the end of the file means nobody carries the identifier. Any other status
  // leaves that open, so it must not lead to a new supplier.
  if (!s.invalid_key() && !s.at_end()) {
    ShowFailure(dialogue, s, path);
    return IssuerOutcome::kFailed;
  }

  for (;;) {
    dialogue.message(kIssuerNotFoundText);
    const IssuerAnswer a = dialogue.ask();
    if (a.kind == IssuerAnswer::kGiveUp || a.kind == IssuerAnswer::kFormFailed) {
      return IssuerOutcome::kGivenUp;
    }
    if (a.kind == IssuerAnswer::kCode) {
      persons.set_key_of_reference(0);
      PutBytes(persons.record(), 0, 6, a.code);
      s = persons.ReadKey();
      if (s.invalid_key()) continue;
      if (!s.ok()) {
        ShowFailure(dialogue, s, path);
        return IssuerOutcome::kFailed;
      }
      char digits[14];
      qv::records::PersonDocumentDigits(GetBytes(persons.record(), person::kDocumentText.offset, 18),
                                        digits);
      // The digits of the document text decide here, since the search by the number field has
      // already found nobody. A mismatch asks again.
      if (std::string_view(digits, 14) != issuer14) {
        dialogue.message(kIssuerMismatchText);
        continue;
      }
      PutBytes(rec, 0, 6, GetBytes(persons.record(), 0, 6));
      if (GetBytes(persons.record(), person::kDocumentNumber.offset, 14) != issuer14) {
        PutBytes(persons.record(), person::kDocumentNumber.offset, 14, issuer14);
        persons.Rewrite();  // the link stands even when the repair does not take
      }
      return IssuerOutcome::kLinked;
    }
    // A new supplier under the lowest free code; a code taken meanwhile
    // elsewhere gives the next one, however often another workstation wins
    // the race (each loss is a person it stored). A code found free again
    // after it was refused ends the tries.
    std::string refused;
    for (;;) {
      rf::Status found;
      const std::string code = LowestFreeCode(persons, &found);
      if (code.empty()) s = found;
      if (code.empty() || code == refused) break;  // else s holds the "22"
      refused = code;
      PutBytes(rec, 0, 6, code);
      // Filled only after the search, whose reads overwrite the record area.
      persons.SetRecord(*issuer);
      s = persons.Write();
      if (s.ok()) return IssuerOutcome::kRegistered;
      if (!s.is("22")) break;
    }
    // A refused code may still stand in the image; the caller must find 000000 there after a
    // failure.
    PutBytes(rec, 0, 6, person::kNoPerson);
    ShowFailure(dialogue, s, path);
    return IssuerOutcome::kFailed;
  }
}

}  // namespace qvmap05
