/*
 * Searches an indexed services file twice for one typed prefix, by code and then by description,
 * and lays the hits into the caller's data block as list rows. Run prepares the block, measures
 * the text, opens the file and hands each entry of the pass table to RunPass. Both passes share
 * one row counter and one failure slot, so description hits follow the code hits and the first
 * failure is the one returned.
 */
#include "common/service_search/service_search.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/records/service_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qv::search {

namespace {

namespace sv = records::service;

struct Pass {
  int key;
  int field;  // offset of the compared field
  int width;  // its width
  const char* label;
};

class ServiceSearch {
 public:
  ServiceSearch(rf::RecordFile& f, char* block, const ServiceSearchLayout& l)
      : f_(f), block_(block), l_(l) {}

  ServiceSearchResult Run() {
    if (!l_.caller_clears) {
      for (int r = 0; r < kServiceSearchRows; ++r) std::memset(Row(r), ' ', l_.row_width);
      std::memcpy(block_ + l_.count, "000", 3);
    }
    const std::string_view text(block_ + l_.search_text, sv::kCodeWidth);
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return result_;
    length_ = static_cast<int>(last + 1);
    if (!f_.Open(rf::OpenMode::kInput, rf::LockMode::kManual).ok()) {
      if (!f_.status().is(rf::st::kMissingFile)) Fail(f_.status());
      f_.Close();
      return result_;
    }
    const Pass passes[] = {
        {records::kServiceKeyCode, sv::kCode, sv::kCodeWidth, "CÓDIGO ÍTEM: "},
        {records::kServiceKeyDescription, sv::kDescription, sv::kDescriptionWidth, "DESCRIÇÃO: "}};
    for (const Pass& p : passes) {
      // A pass that fails still returns true, so descriptions are searched even after a failed
      // code pass; only a full list stops the loop.
      if (!RunPass(p)) break;
    }
    f_.Close();
    return result_;
  }

 private:
  char* Row(int r) { return block_ + l_.list + l_.row_width * r; }
  void Fail(rf::Status s) {
    if (result_.failed) return;
    result_.failed = true;
    result_.failure = s;
  }

  // False when the search is over (a 101st match).
  bool RunPass(const Pass& p) {
    f_.set_key_of_reference(p.key);
    char* rec = f_.record();
    std::memset(rec, ' ', records::kServiceRecordLength);
    // A 40-character text is cut to 20 for the code pass, since a longer copy would run past the
    // code field.
    const int typed = p.field == sv::kCode ? sv::kCodeWidth : l_.text_width;
    std::memcpy(rec + p.field, block_ + l_.search_text, typed);
    // The start key is padded with blanks, but the loop compares only length_ bytes: "AB" starts
    // at "AB" plus blanks, accepts "ABC" and ends at "AC".
    rf::Status s = f_.Start(rf::Relation::kNotLess, p.width);
    while (s.ok()) {
      s = f_.ReadNext();
      if (!s.ok() || std::memcmp(rec + p.field, block_ + l_.search_text, length_) != 0) break;
      if (result_.rows == kServiceSearchRows) return false;
      char* row = Row(result_.rows++);
      std::string t = sys::FromUtf8(p.label);
      t.append(rec + sv::kCode, sv::kCodeWidth);
      t += ' ';
      t.append(rec + sv::kDescription, sv::kDescriptionWidth);
      // Label, code, blank and description must together fill row_text_width, because exactly that
      // many bytes are copied.
      std::memcpy(row + l_.row_text, t.data(), l_.row_text_width);
      std::memcpy(row + l_.row_code, rec + sv::kCode, sv::kCodeWidth);
      sys::StoreLast(block_ + l_.count, 3, result_.rows);
    }
    if (s.error()) Fail(s);
    return true;
  }

  rf::RecordFile& f_;
  char* block_;
  const ServiceSearchLayout& l_;
  int length_ = 0;
  ServiceSearchResult result_;
};

}  // namespace

ServiceSearchResult SearchService(rf::RecordFile& services, char* block,
                                  const ServiceSearchLayout& layout) {
  return ServiceSearch(services, block, layout).Run();
}

}  // namespace qv::search
