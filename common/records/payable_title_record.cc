/*
 * Builds, tests and converts title records in the caller's 154-byte buffer, without any file
 * access. The image builders fill the whole record with "0" before they set blanks and codes, so
 * the fill has to stay first. The date conversions are each other's inverse and work in place: a
 * record turned for the form must be turned back exactly once before it is written.
 */
#include "common/records/payable_title_record.h"

#include <cstring>

#include "platform/sys/digits.h"

namespace qv::records {

rf::FileDescriptor PayableTitleDescriptor() {
  using namespace title;
  rf::FileDescriptor d;
  d.select_name = kPayableTitleSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kPayableTitleLength;
  // A key's position in this list is its kKey number, so reordering the list changes which field a
  // program reads by.
  d.keys = {rf::Key({{kNumber.offset, kNumber.width}}),
            rf::Key({{kDocument.offset, kDocument.width}}, true),
            rf::Key({{kSupplier.offset, kSupplier.width}}, true),
            rf::Key({{kDueDate.offset, kDueDate.width}}, true),
            rf::Key({{kIssueDate.offset, kIssueDate.width}}, true),
            rf::Key({{kPaymentDate.offset, kPaymentDate.width}}, true)};
  d.has_status_item = true;
  return d;
}

void PlaceholderTitle(char* rec, std::string_view number6) {
  std::memset(rec, '0', kPayableTitleLength);
  std::memcpy(rec + title::kNumber.offset, number6.data(), title::kNumber.width);
  // A title stored over the placeholder must replace this mark, or it still passes for a
  // placeholder and TitleNumbering::Release deletes it.
  std::memcpy(rec + title::kCostCentre1.offset, title::kPlaceholderMark, 10);
}

bool IsPlaceholderTitle(const char* rec) {
  return std::memcmp(rec + title::kCostCentre1.offset, title::kPlaceholderMark, 10) == 0;
}

void StartingTitleImage(char* rec) {
  std::memset(rec, '0', kPayableTitleLength);
  for (title::Field f : {title::kDocument, title::kInstallment, title::kStatus, title::kNature}) {
    std::memset(rec + f.offset, ' ', f.width);
  }
}

void NewTitleImage(char* rec, std::string_view number6) {
  std::memset(rec, '0', kPayableTitleLength);
  std::memcpy(rec + title::kNumber.offset, number6.data(), title::kNumber.width);
  std::memset(rec + title::kDocument.offset, ' ', title::kDocument.width);
  std::memset(rec + title::kInstallment.offset, ' ', title::kInstallment.width);
  rec[title::kStatus.offset] = title::kOpen;
  rec[title::kNature.offset] = 'D';
}

void DateToForm(const char* ymd, char* dmy) {
  // The whole date is built aside first because source and target may be the same field, as in
  // TitleDatesToForm; 20240315 becomes 15032024.
  char out[8] = {ymd[6], ymd[7], ymd[4], ymd[5], ymd[0], ymd[1], ymd[2], ymd[3]};
  std::memcpy(dmy, out, 8);
}

void DateToFile(const char* dmy, char* ymd) {
  // Takes year, month and day from positions 4, 2 and 0, so 15032024 becomes 20240315.
  char out[8] = {dmy[4], dmy[5], dmy[6], dmy[7], dmy[2], dmy[3], dmy[0], dmy[1]};
  std::memcpy(ymd, out, 8);
}

void TitleDatesToForm(char* rec) {
  for (title::Field f : {title::kIssueDate, title::kDueDate, title::kPaymentDate}) {
    DateToForm(rec + f.offset, rec + f.offset);
  }
}

void TitleDatesToFile(char* rec) {
  for (title::Field f : {title::kIssueDate, title::kDueDate, title::kPaymentDate}) {
    DateToFile(rec + f.offset, rec + f.offset);
  }
}

bool IsZeroField(const char* rec, title::Field f) {
  return sys::ReadDigits(rec + f.offset, f.width) == 0;
}

}  // namespace qv::records
