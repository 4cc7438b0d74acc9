/*
 * Describes the person file, prepares the record of a new person and reduces a typed CPF/CNPJ text
 * to the digits of the second key.
 */
#include "common/records/person_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor PersonFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kPersonSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kPersonRecordLength;
  d.keys = {rf::Key({{person::kCode.offset, person::kCode.width}}),
            rf::Key({{person::kDocumentNumber.offset, person::kDocumentNumber.width}}, true),
            rf::Key({{person::kName.offset, person::kName.width}}, true)};
  d.has_status_item = true;
  return d;
}

void NewPersonRecord(char* rec, std::string_view code6) {
  // The blank fill must come first, as the steps below write over it; code6 has to supply six
  // characters.
  std::memset(rec, ' ', kPersonRecordLength);
  std::memcpy(rec + person::kCode.offset, code6.data(), person::kCode.width);
  for (person::Field f : {person::kDocumentNumber, person::kPostalCode, person::kDigits206,
                          person::kDigits216}) {
    std::memset(rec + f.offset, '0', f.width);
  }
  rec[person::kPersonType.offset] = '2';
  rec[person::kDigit215.offset] = '1';
  rec[person::kDigit224.offset] = '0';
}

void PersonDocumentDigits(std::string_view text, char* out14) {
  std::memset(out14, '0', person::kDocumentNumber.width);
  int at = person::kDocumentNumber.width;
  // Testing i before decreasing it ends the loop after index 0 although the type is unsigned. The
  // text "12.3-4" gives 00000000001234, and an empty one leaves fourteen zeros.
  for (std::size_t i = text.size(); i-- > 0 && at > 0;) {
    if (text[i] >= '0' && text[i] <= '9') out14[--at] = text[i];
  }
}

}  // namespace qv::records
