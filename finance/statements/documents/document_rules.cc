/*
 * Decides which movements a statement prints and nets movements by document text in a fixed table.
 * The two parts don't call each other: the caller may add a movement that the selection refuses.
 * Both read fixed-width fields straight from the movement record.
 */
#include "finance/statements/documents/document_rules.h"

#include <cstring>

#include "common/records/account_movement_record.h"

namespace qvmap07 {

namespace movement = qv::records::movement;

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool Selected(const Criteria& c, const char* m) {
  const char type = m[movement::kType];
  const char mark = m[movement::kMark];
  const std::string person(m + movement::kPerson, 6);
  if (type == 'C' && c.credits_wanted == '0') return false;
  if (type == 'D' && c.debits_wanted == '0') return false;
  if (mark == '1' && c.skip_handed_over == '1') return false;
  if (mark == '0' && c.skip_open == '1') return false;
  // The match is on all 30 bytes, padding included, so part of a text selects nothing.
  if (!Blank(c.history) && c.history != std::string(m + movement::kHistory, 30)) return false;
  if (!Blank(c.document) && c.document != std::string(m + movement::kDocument, 30)) return false;
  if (person < c.first_person) return false;
  // Codes compare as text of equal width; without the zeros test, a last code left at zeros would
  // refuse every higher person.
  if (c.last_person != "000000" && person > c.last_person) return false;
  return true;
}

void DocumentSummary::Reset() { entries_.fill(Entry{}); }

void DocumentSummary::Add(const char* m) {
  const std::string document(m + movement::kDocument, movement::kDocumentWidth);
  const qv::sys::Wide value = qv::sys::ReadDigits(m + movement::kValue, movement::kValueWidth);
  const char type = m[movement::kType];
  for (Entry& e : entries_) {
    if (Blank(e.text)) {
      e.text = document;
      e.letter = type;
      e.amount = value;
      e.count = 1;
      return;
    }
    if (e.text != document) continue;
    // The entry after 9999 makes the count 0.
    e.count = (e.count + 1) % 10000;
    if (type == e.letter) {
      e.amount = e.amount + value;
    } else if (value > e.amount) {
      // An entry of 500 "D" that meets 800 "C" becomes 300 "C".
      e.amount = value - e.amount;
      e.letter = type;
    } else {
      e.amount = e.amount - value;
    }
    return;
  }
}

}  // namespace qvmap07
