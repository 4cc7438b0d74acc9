/*
 * Runs the service step: it searches the services file by code and then by description, shows the
 * rows found, and reads the chosen code into the service copy. One search object carries the row
 * count and the first failure across both passes, so the second pass goes on filling the list
 * where the first stopped. A service that matches in both passes takes two rows.
 */
#include "common/posting/posting_service.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/file_status/file_status.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/read_copy.h"
#include "common/records/service_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::posting {

namespace sv = records::service;

namespace {

constexpr int kRowWidth = 70;
constexpr int kRowTextWidth = 50;

struct Pass {
  int key;
  int field;       // offset of the compared field
  int width;       // its width
  const char* label;
  int shown;       // description characters shown
};

class ServiceSearch {
 public:
  ServiceSearch(rf::RecordFile& f, char* block) : f_(f), block_(block) {}

  // Rows placed; false in `*ok` when a pass met a status above "2".
  int Run(rf::Status* failure) {
    // The rows and the count are cleared before any early return, so an earlier list never stays
    // on the screen block.
    for (int r = 0; r < kServiceRows; ++r) std::memset(Row(r), ' ', kRowWidth);
    std::memcpy(block_ + kPickCount, "000", 3);
    const std::string_view text(block_ + kServiceSearchText, sv::kCodeWidth);
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return 0;
    // The length without trailing blanks: "AB" followed by blanks gives 2, so both "AB1" and "ABC"
    // match.
    length_ = static_cast<int>(last + 1);
    if (!f_.Open(rf::OpenMode::kInput, rf::LockMode::kManual).ok()) {
      // A missing file counts as an empty one and gives no message. Any other status is saved
      // before Close, which may replace it.
      if (!f_.status().is(rf::st::kMissingFile)) *failure = f_.status(), failed_ = true;
      f_.Close();
      return 0;
    }
    const Pass passes[] = {
        {records::kServiceKeyCode, sv::kCode, sv::kCodeWidth, "CÓDIGO ÍTEM: ", 16},
        {records::kServiceKeyDescription, sv::kDescription, sv::kDescriptionWidth,
         "DESCRIÇÃO: ", 18}};
    for (const Pass& p : passes) {
      // Only a full list stops the loop. A pass that ended on a read failure returns true, so the
      // next key is still tried.
      if (!RunPass(p, failure)) break;
    }
    f_.Close();
    return rows_;
  }
  bool failed() const { return failed_; }

 private:
  char* Row(int r) { return block_ + kServiceList + kRowWidth * r; }

  // False when the search is over (a 101st match).
  bool RunPass(const Pass& p, rf::Status* failure) {
    f_.set_key_of_reference(p.key);
    char* rec = f_.record();
    std::memset(rec, ' ', records::kServiceRecordLength);
    // The search text fills the first bytes of the key field and the blanks set above fill the
    // rest, which places the start at or before the first value that begins with the text.
    std::memcpy(rec + p.field, block_ + kServiceSearchText, sv::kCodeWidth);
    rf::Status s = f_.Start(rf::Relation::kNotLess, p.width);
    while (s.ok()) {
      s = f_.ReadNext();
      if (!s.ok() || std::memcmp(rec + p.field, block_ + kServiceSearchText, length_) != 0) break;
      // Tested after the match and before the row is placed: exactly 100 matches end the pass
      // normally, and one more ends the whole search.
      if (rows_ == kServiceRows) return false;
      char* row = Row(rows_++);
      // Converted first because the widths count one byte per letter: 13 + 20 + 1 + 16 for a code
      // row and 11 + 20 + 1 + 18 for a description row both make the 50 bytes copied below.
      std::string t = sys::FromUtf8(p.label);
      t.append(rec + sv::kCode, sv::kCodeWidth);
      t += ' ';
      t.append(rec + sv::kDescription, p.shown);
      std::memcpy(row, t.data(), kRowTextWidth);
      std::memcpy(row + kRowTextWidth, rec + sv::kCode, sv::kCodeWidth);
      // The count is stored with each row, so it is right even when a later read fails.
      sys::StoreLast(block_ + kPickCount, 3, rows_);
    }
    // Leaving the loop on a value that no longer matches, or at the end of the file, is no error.
    // The first failure is kept when both passes fail.
    if (s.error() && !failed_) *failure = s, failed_ = true;
    return true;
  }

  rf::RecordFile& f_;
  char* block_;
  int length_ = 0;
  int rows_ = 0;
  bool failed_ = false;
};

}  // namespace

int SearchPostingService(rf::RecordFile& services, dialog::Dialog& dialog) {
  ServiceSearch search(services, dialog.data());
  rf::Status failure;
  const int rows = search.Run(&failure);
  if (search.failed()) {
    dialog.ShowMessage(common::FileFailureText(failure, common::FileStep::kRead));
    // The message form failed, so neither the list nor the action code is touched.
    if (dialog.error_code() != 0) return rows;
  }
  if (rows == 0) {
    dialog.set_action('D');
  } else {
    dialog.CallDialog("LE-PECA");
  }
  return rows;
}

bool ReadPostingService(rf::RecordFile& services, dialog::Dialog& dialog, char* copy) {
  // Cleared before the read, so a failed read cannot leave the previous service in the copy.
  records::ClearServiceCopy(copy);
  return ReadIntoCopy(services,
                      std::string_view(dialog.data() + kServiceCodeOffset, sv::kCodeWidth), dialog,
                      "Serviço não cadastrado", nullptr, copy);
}

}  // namespace qv::posting
