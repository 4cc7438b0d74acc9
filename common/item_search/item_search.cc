#include "common/item_search/item_search.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/records/item_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::search {

namespace {

namespace item = records::item;
using rf::Status;

constexpr int kTextWidth = 20;
constexpr int kEanWidth = 13;

// What one pass reads: the key, the field it compares, and the label of its
// rows (UTF-8 here, Windows-1252 in the row).
struct Pass {
  int key;
  records::ItemField field;
  const char* label;
};

class Search {
 public:
  Search(rf::RecordFile& f, char* block, const ItemSearchLayout& layout)
      : f_(f), block_(block), layout_(layout) {
    std::memcpy(text_, block + layout.search_text, kTextWidth);
    length_ = static_cast<int>(sys::TrimRight(std::string_view(text_, kTextWidth)).size());
  }

  ItemSearchResult Run() {
    if (length_ == 0) return result_;  // a blank text reads no record
    const Status opened = f_.Open(rf::OpenMode::kInput);
    if (!opened.ok()) {
      Fail(opened);
      f_.Close();
      return result_;
    }
    char ean[kEanWidth];
    const bool ean_pass = EanCandidate(ean);
    if (ean_pass) RunPass({records::kItemKeyEan, item::kEan, "CÓDIGO EAN: "}, ean, kEanWidth, true);
    if (!full_) RunPass({records::kItemKeyCode, item::kItemCode, "CÓDIGO ÍTEM: "}, text_, kTextWidth);
    if (!full_) {
      RunPass({records::kItemKeyDescription, item::kDescription, "DESCRIÇÃO: "}, text_,
              kTextWidth);
    }
    if (!full_) RunPass({records::kItemKeySimilar, item::kSimilarCode, "SIMILAR: "}, text_, 10);
    f_.Close();
    return result_;
  }

 private:
  // The digits of the first 13 characters, right to left, into 13 zeros.
  // True when the pass runs: the candidate does not begin with "0".
  bool EanCandidate(char* ean) const {
    std::memset(ean, '0', kEanWidth);
    int at = kEanWidth - 1;
    for (int i = kEanWidth - 1; i >= 0; --i) {
      if (text_[i] >= '0' && text_[i] <= '9') ean[at--] = text_[i];
    }
    return ean[0] != '0';
  }

  // Starts on the pass's key at `start` (the rest of the key blank) and reads
  // on while the record matches. The EAN pass compares the whole field with
  // the candidate; the others the first L characters with the text.
  void RunPass(const Pass& pass, const char* start, int start_width, bool whole = false) {
    char* rec = f_.record();
    std::memset(rec, ' ', records::kItemRecordLength);
    std::memcpy(rec + pass.field.offset, start,
                start_width < pass.field.width ? start_width : pass.field.width);
    f_.set_key_of_reference(pass.key);
    const Status started = f_.Start(whole ? rf::Relation::kEqual : rf::Relation::kNotLess);
    if (!started.ok()) {
      if (started.error()) Fail(started);
      return;
    }
    const std::string label = sys::FromUtf8(pass.label);
    for (;;) {
      const Status read = f_.ReadNext();
      if (!read.ok()) {
        if (read.error()) Fail(read);
        return;
      }
      if (!Matches(pass, start, whole)) return;
      if (!AddRow(label)) return;
    }
  }

  bool Matches(const Pass& pass, const char* candidate, bool whole) const {
    const char* field = f_.record() + pass.field.offset;
    if (whole) return std::memcmp(field, candidate, pass.field.width) == 0;
    // The field blank-filled to 20 characters, so that a short field (the
    // similar code) never matches a text longer than itself.
    char padded[kTextWidth];
    std::memset(padded, ' ', kTextWidth);
    std::memcpy(padded, field, pass.field.width < kTextWidth ? pass.field.width : kTextWidth);
    return std::memcmp(padded, text_, length_) == 0;
  }

  // False when the list is full: the match that finds it full ends the search.
  bool AddRow(const std::string& label) {
    if (result_.rows == kItemSearchRows) {
      full_ = true;
      return false;
    }
    char* row = block_ + layout_.list + layout_.row_width * result_.rows;
    const char* rec = f_.record();
    std::memcpy(row + layout_.row_code, rec + item::kItemCode.offset, item::kItemCode.width);
    std::string text = label;
    text.append(rec + item::kItemCode.offset, item::kItemCode.width);
    text.push_back(' ');
    text.append(rec + item::kDescription.offset, item::kDescription.width);
    sys::PutBytes(row, layout_.row_text, layout_.text_width, text);
    ++result_.rows;
    sys::StoreLast(block_ + layout_.count, 3, result_.rows);
    return true;
  }

  void Fail(Status s) {
    if (!result_.failed) {
      result_.failed = true;
      result_.failure = s;
    }
  }

  rf::RecordFile& f_;
  char* block_;
  const ItemSearchLayout& layout_;
  char text_[kTextWidth];
  int length_ = 0;
  bool full_ = false;
  ItemSearchResult result_;
};

}  // namespace

void ClearItemPickList(char* block, const ItemSearchLayout& layout) {
  for (int r = 0; r < kItemSearchRows; ++r) {
    std::memset(block + layout.list + layout.row_width * r, ' ', layout.row_width);
  }
  std::memcpy(block + layout.count, "000", 3);
}

ItemSearchResult SearchItem(rf::RecordFile& items, char* block, const ItemSearchLayout& layout) {
  ClearItemPickList(block, layout);
  return Search(items, block, layout).Run();
}

}  // namespace qv::search
