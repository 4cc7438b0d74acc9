#include "common/vehicle_search/vehicle_search.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "common/file_status/file_status.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qv::common {
namespace {

namespace vf = qv::records::vehicle;

// The accented capitals of Windows-1252 that fold to a base letter; any other
// accented letter is dropped with the blanks and signs.
char FoldAccent(unsigned char c) {
  switch (c) {
    case 0xC1: case 0xC0: case 0xC2: case 0xC3: return 'A';  // Á À Â Ã
    case 0xC9: case 0xCA: return 'E';                         // É Ê
    case 0xCD: return 'I';                                    // Í
    case 0xD3: case 0xD4: case 0xD5: return 'O';              // Ó Ô Õ
    case 0xDA: return 'U';                                    // Ú
    case 0xC7: return 'C';                                    // Ç
    default: return static_cast<char>(c);
  }
}

// A field up to its first run of `run` blanks.
std::string_view Piece(const char* field, int width, int run) {
  const std::string_view f(field, width);
  const std::size_t at = f.find(std::string(run, ' '));
  return at == std::string_view::npos ? f : f.substr(0, at);
}

class ListBuilder {
 public:
  ListBuilder(char* data, const VehicleListLayout& layout) : data_(data), layout_(layout) {}

  void Clear() {
    std::memset(Row(1), ' ', static_cast<std::size_t>(layout_.rows) * layout_.row_width);
    SetCount(0);
  }

  // Adds the vehicle in `rec`; false when the list was full, which ends the
  // search.
  bool Add(const char* rec) {
    if (count_ == layout_.rows) {
      SetCount(layout_.overflow_count);
      return false;
    }
    ++count_;
    char* row = Row(count_);
    std::memset(row, ' ', layout_.row_width);
    std::string text;
    text += Piece(rec + vf::kFleetNumber.offset, vf::kFleetNumber.width, layout_.cut_run);
    text += ' ';
    text += Piece(rec + vf::kDescription.offset, vf::kDescription.width, layout_.cut_run);
    text += ' ';
    text += Piece(rec + vf::kPlate.offset, vf::kPlate.width, layout_.cut_run);
    std::memcpy(row, text.data(), std::min<std::size_t>(text.size(), layout_.display_width));
    std::memcpy(row + layout_.display_width, rec + vf::kPlate.offset, vf::kPlate.width);
    SetCount(count_);
    return true;
  }

  int count() const { return count_; }
  // The count as stored: the rows filled, or the overflow count.
  int stored() const { return stored_; }

 private:
  char* Row(int n) { return data_ + layout_.list_offset + (n - 1) * layout_.row_width; }
  void SetCount(int n) {
    stored_ = n;
    sys::StoreLast(data_ + layout_.count_offset, 3, n);
  }

  char* data_;
  const VehicleListLayout& layout_;
  int count_ = 0;
  int stored_ = 0;
};

// One pass on one key. Returns false when the list ran full (no further pass).
bool Pass(rf::RecordFile& file, const char* text, int compare_length, int key,
          records::VehicleField field, ListBuilder& list, ReadPass& pass) {
  char* rec = file.record();
  std::memcpy(rec + field.offset, text, field.width);
  file.set_key_of_reference(key);
  if (!file.Start(rf::Relation::kNotLess).ok()) return true;
  for (;;) {
    // End of file ends the pass, and so does any failed read: the record
    // area would still hold the last vehicle read.
    if (!pass.Next(file)) return !pass.failed();
    char candidate[kSearchTextWidth];
    std::memset(candidate, ' ', kSearchTextWidth);
    std::memcpy(candidate, rec + field.offset, field.width);
    if (std::memcmp(candidate, text, compare_length) != 0) return true;
    if (!list.Add(rec)) return false;
  }
}

}  // namespace

void NormalizePlate(char* plate) {
  sys::UpperCase1252(plate, kPlateWidth);
  char kept[kPlateWidth];
  int n = 0;
  for (int i = 0; i < kPlateWidth; ++i) {
    const char c = FoldAccent(static_cast<unsigned char>(plate[i]));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kept[n++] = c;
  }
  std::memset(plate, ' ', kPlateWidth);
  std::memcpy(plate, kept, n);
}

int FillVehicleList(rf::RecordFile& vehicles, char* data, const VehicleListLayout& layout,
                    rf::Status* failure) {
  vehicles.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  ListBuilder list(data, layout);
  list.Clear();
  const char* text = data + layout.text_offset;
  int compare_length = kSearchTextWidth;
  while (compare_length > 0 && text[compare_length - 1] == ' ') --compare_length;

  // A file that did not open gives an empty list: Start and ReadNext fail.
  ReadPass pass;
  bool go_on = Pass(vehicles, text, compare_length, records::kVehicleKeyPlate,
                    records::vehicle::kPlate, list, pass);
  if (go_on && list.count() == 0) {
    go_on = Pass(vehicles, text, compare_length, records::kVehicleKeyFleetNumber,
                 records::vehicle::kFleetNumber, list, pass);
  }
  if (go_on && list.count() == 0) {
    Pass(vehicles, text, compare_length, records::kVehicleKeyDescription,
         records::vehicle::kDescription, list, pass);
  }
  if (vehicles.is_open()) vehicles.Close();
  if (failure != nullptr) *failure = pass.failure();
  if (pass.failed()) {
    list.Clear();
    return 0;
  }
  return list.stored();
}

}  // namespace qv::common
