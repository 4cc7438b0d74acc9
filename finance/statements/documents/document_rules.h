// The rules of the statement with document summary: the selection of a
// movement, and the document summary table. Functions over records and plain
// values; no form call and no data-block offset inside.
#pragma once

#include <array>
#include <string>

#include "platform/sys/digits.h"

namespace qvmap07 {

// The criteria of a run, as the form left them (the period as YYYYMMDD).
struct Criteria {
  char credits_wanted = '0';
  char debits_wanted = '0';
  char skip_open = '0';
  char skip_handed_over = '0';
  std::string history;       // 30
  std::string document;      // 30
  std::string first_person;  // 6
  std::string last_person;   // 6
};

// The eight tests, in their order: true when the movement (91 bytes) is
// printed.
bool Selected(const Criteria& c, const char* line91);

// DocumentSummaryTable: 300 entries, in the order their document texts are
// first met; a blank text is a free entry, and the first one ends the used
// part.
class DocumentSummary {
 public:
  static constexpr int kEntries = 300;
  struct Entry {
    std::string text = std::string(30, ' ');
    char letter = ' ';
    int count = 0;         // 4 digits: past 9999 its last four
    qv::sys::Wide amount;  // cents
  };

  void Reset();
  // One movement: the first entry whose text is blank or equal to its
  // document; none among the 300 leaves it uncounted. A new entry takes the
  // movement's type as its letter; a movement of the entry's letter adds;
  // one of another type greater than the amount turns it (the movement's
  // type becomes the letter); otherwise it subtracts, and an exact cancel
  // keeps the entry's old letter.
  void Add(const char* line91);
  const std::array<Entry, kEntries>& entries() const { return entries_; }

 private:
  std::array<Entry, kEntries> entries_;
};

}  // namespace qvmap07
