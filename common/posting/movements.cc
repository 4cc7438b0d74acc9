/*
 * Writes the debit lines of a posting, one per filled slot, and returns the bytes by which the
 * posting record can find them again. Each slot opens its own file, computes its value, fills the
 * record area and appends it. Appending numbers the line from the date's highest key and steps
 * upward when that number is already taken. Lines already written are not undone when a later slot
 * fails, so the fit test over all slots is useful only before the writing starts.
 */
#include "common/posting/movements.h"

#include <cstring>

#include "common/posting/operations.h"
#include "common/records/account_movement_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::posting {

namespace mv = records::movement;
using sys::Wide;

EntryNumber NextEntryNumber(rf::RecordFile& f, std::string_view date8) {
  // The highest key of the date is the greatest not above date + "9999": one
  // positioning and one read, however many lines the date holds.
  EntryNumber out;
  int last = 0;
  f.set_key_of_reference(0);
  char* rec = f.record();
  std::memset(rec, ' ', records::kAccountMovementRecordLength);
  std::memcpy(rec, date8.data(), mv::kDateWidth);
  std::memcpy(rec + mv::kEntry, "9999", mv::kEntryWidth);
  // With entries 0001, 0002 and 0007 on the date, the position falls on 0007 and the next number
  // is 8. When the date has no lines it falls on an earlier date, which the comparison below
  // rejects, so the number is 1.
  rf::Status s = f.Start(rf::Relation::kNotGreater, mv::kKeyWidth);
  if (s.ok()) s = f.ReadNext();
  if (s.error()) {
    out.failed = true, out.failure = s;
  } else if (s.ok() && std::memcmp(rec, date8.data(), mv::kDateWidth) == 0) {
    std::int64_t n = 0;
    sys::ReadDigits(rec + mv::kEntry, mv::kEntryWidth).ToInt64(&n);
    last = static_cast<int>(n);
  }
  if (last >= mv::kLastEntry) out.full = true;
  // On a full date this gives 10000, and AppendMovement refuses by that value rather than by the
  // full flag.
  out.number = last + 1;
  return out;
}

AppendOutcome AppendMovement(rf::RecordFile& f, int attempts,
                             const std::function<void(int entry)>& before_write) {
  AppendOutcome out;
  // The search below uses the record area for its key and its read, so the prepared line is saved
  // first and put back before each write.
  const std::string line(f.record_view());
  const EntryNumber next = NextEntryNumber(f, std::string_view(line.data(), mv::kDateWidth));
  if (next.failed) {
    out.status = next.failure;
    return out;
  }
  int entry = next.number;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (entry > mv::kLastEntry) {
      out.full = true;
      return out;
    }
    if (before_write) before_write(entry);
    f.SetRecord(line);
    sys::StoreLast(f.record() + mv::kEntry, mv::kEntryWidth, entry);
    const rf::Status s = f.Write();
    if (s.ok()) {
      out.written = true;
      out.entry = entry;
      return out;
    }
    out.status = s;
    // Only a duplicate key is worth another number. If the attempts run out, the outcome keeps
    // that status with written false.
    if (!s.is(rf::st::kDuplicateKey)) return out;
    ++entry;
  }
  return out;
}

// Factors 100000 and 255000 with 4 decimals each and a share of 333 give 8491500000000 over 10^9 =
// 8491 cents: 10 x 25.50 x 0.333 is 84.915, cut to 84.91.
Wide MovementValue(const Wide& factor1, int decimals1, const Wide& factor2, int decimals2,
                   int share) {
  // decimals1 + decimals2 + 3 (thousandths) down to 2.
  return factor1 * factor2 * Wide(share) / Wide::Pow10(decimals1 + decimals2 + 1);
}

bool MovementValuesFit(const PostingMovements& m) {
  for (int i = 0; i < FilledSlots(m.slot_codes); ++i) {
    const Wide v = MovementValue(m.factor1, m.decimals1, m.factor2, m.decimals2, m.shares[i]);
    if (!sys::Fits(v, mv::kValueWidth)) return false;
  }
  return true;
}

MovementsOutcome WritePostingMovements(rf::RecordFile& f, const char* root50,
                                       const PostingMovements& m) {
  MovementsOutcome out;
  // Slots not written stay as zero codes and zero keys, which is what ends the list in
  // DeletePostingMovements.
  std::memset(out.fields, '0', sizeof out.fields);
  const int slots = FilledSlots(m.slot_codes);
  for (int i = 0; i < slots; ++i) {
    const std::string_view code(m.slot_codes + kSlotCodeWidth * i, kSlotCodeWidth);
    char path[100];
    bool written = false;
    if (records::BuildMovementPath(root50, code, path)) {
      f.set_path(std::string_view(path, sizeof path));
      if (f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual).ok()) {
        char* rec = f.record();
        std::memset(rec, ' ', records::kAccountMovementRecordLength);
        std::memcpy(rec + mv::kDate, m.date8.data(), mv::kDateWidth);
        const Wide value = MovementValue(m.factor1, m.decimals1, m.factor2, m.decimals2,
                                         m.shares[i]);
        if (sys::StoreIfFits(rec + mv::kValue, mv::kValueWidth, value)) {
          rec[mv::kType] = 'D';
          std::string document(m.plate9);
          document += '-';
          document += m.code20;
          sys::PutBytes(rec, mv::kDocument, mv::kDocumentWidth, document);
          sys::PutText(rec + mv::kHistory, mv::kHistoryWidth, m.history);
          std::memcpy(rec + mv::kPerson, "000000", mv::kPersonWidth);
          rec[mv::kMark] = '0';
          const AppendOutcome appended = AppendMovement(f);
          if (appended.written) {
            written = true;
            // Code and key are recorded only after the write succeeded, so the fields name no line
            // that was not written. For i = 1 the code goes to byte 6 and the key to byte 30.
            std::memcpy(out.fields + kSlotCodeWidth * i, code.data(), kSlotCodeWidth);
            char* key = out.fields + 18 + mv::kKeyWidth * i;
            std::memcpy(key, m.date8.data(), mv::kDateWidth);
            sys::StoreLast(key + mv::kDateWidth, mv::kEntryWidth, appended.entry);
          }
        }
      }
      f.Close();
    }
    if (!written) {
      out.stopped_slot = i + 1;
      out.message = "Movimento da operação " + sys::ToUtf8(code) + " não gravado";
      return out;
    }
    ++out.written;
  }
  return out;
}

}  // namespace qv::posting
