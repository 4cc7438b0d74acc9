// The account movements of a posting: one debit line per filled operation
// slot, appended to that operation's movement file, whose keys the posting
// record keeps (offsets 120 to 173) so that its reversal deletes exactly
// those lines.
//
// NextEntryNumber (every writer of a movement file numbers through it): the
// entry number of a new line of a date is the highest number on file for
// that date plus one, "0001" for the first line of a date. Gaps left by
// deleted lines are not reused. A date whose number 9999 is taken has no
// room: the result is `full`, never "0000". A positioning or read that fails
// with a status above "2" ends the search with `failed`. The search reads
// the date's highest line only, without lock.
//
// AppendMovement writes the line standing in the file's record area (every
// field set but the entry number) under the next entry number. A write that
// meets an existing key (another workstation took the number meanwhile)
// takes the following number and writes again, at most `attempts` times in
// all; the entry actually written is returned. The file is open for update.
//
// WritePostingMovements writes the slots from 1 up to the first empty slot,
// each in its own opening of its file (a missing file is created empty by
// it). The value of a line is factor 1 x factor 2 x share / 1000, exact, then
// truncated to cents. A slot whose code is not six digits names no file; a
// slot whose file does not open, whose date is full or whose write fails ends
// the step there: the lines written stay recorded (the set slots are always
// the lowest), and the outcome names the operation left without its line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qv::posting {

struct EntryNumber {
  int number = 0;  // 1 to 9999
  bool full = false;
  bool failed = false;
  rf::Status failure;
};

EntryNumber NextEntryNumber(rf::RecordFile& movements, std::string_view date8);

inline constexpr int kAppendAttempts = 20;

struct AppendOutcome {
  bool written = false;
  int entry = 0;
  bool full = false;
  rf::Status status;  // the status that stopped it
};

// `before_write` runs before each write with the entry about to be written;
// only tests set it, to stand for another workstation taking that number.
AppendOutcome AppendMovement(rf::RecordFile& movements, int attempts = kAppendAttempts,
                             const std::function<void(int entry)>& before_write = {});

// Cents of factor1 (decimals1) x factor2 (decimals2) x share (thousandths).
sys::Wide MovementValue(const sys::Wide& factor1, int decimals1, const sys::Wide& factor2,
                        int decimals2, int share);

struct PostingMovements {
  const char* slot_codes = nullptr;  // the 18 bytes of the three slot codes
  int shares[3] = {0, 0, 0};
  sys::Wide factor1;
  int decimals1 = 4;
  sys::Wide factor2;
  int decimals2 = 4;
  std::string_view plate9;
  std::string_view code20;    // item or service code, for the document
  std::string_view date8;     // YYYYMMDD
  std::string_view history;   // UTF-8: "LANCAMENTO PECAS/INSUMOS", ...
};

// True when the value of every slot to be written fits its 11 digits.
bool MovementValuesFit(const PostingMovements& m);

struct MovementsOutcome {
  char fields[54];       // posting offsets 120-173: 3 codes, then 3 keys
  int written = 0;       // slots written
  int stopped_slot = 0;  // 1-3: the slot that was not written; 0: none
  std::string message;   // UTF-8, when a slot was not written
};

MovementsOutcome WritePostingMovements(rf::RecordFile& movements, const char* root50,
                                       const PostingMovements& m);

}  // namespace qv::posting
