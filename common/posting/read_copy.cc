/*
 * Fetches one record by key through a status chain: lookup, repair and copy each run only while
 * the status is still good. The close comes before the message, so the file is not held open while
 * the dialog shows it.
 */
#include "common/posting/read_copy.h"

#include <cstring>

#include "common/file_status/file_status.h"

namespace qv::posting {

bool ReadIntoCopy(rf::RecordFile& file, std::string_view key, dialog::Dialog& dialog,
                  std::string_view not_found, const std::function<void(char*)>& repair,
                  char* copy) {
  rf::Status s = file.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  if (s.ok()) {
    file.set_key_of_reference(0);
    std::memset(file.record(), ' ', file.record_length());
    std::memcpy(file.record(), key.data(), key.size());
    s = file.ReadKey();
  }
  if (s.ok()) {
    // The repair works on the record area, so the copy never holds unrepaired bytes.
    if (repair) repair(file.record());
    std::memcpy(copy, file.record(), file.record_length());
  }
  file.Close();
  if (s.invalid_key()) {
    dialog.ShowMessage(not_found);
  } else if (!s.ok()) {
    dialog.ShowMessage(common::FileFailureText(s, common::FileStep::kRead));
  }
  return s.ok();
}

}  // namespace qv::posting
