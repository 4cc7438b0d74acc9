// ListDocuments, each pass of the main loop: "LIMPA", the action code
// blanked, the owner's entries in sequence order into the list (the first
// 1000; the count reads "1001" when there are more, and rows past the count
// keep what they held), then "LE-NOME", which shows the list and returns the
// user's pick and action. A read that fails otherwise than at the end ends
// the pass; a register that did not open lists nothing. A failure of the
// file (a damaged entry) is named with the file-failure text before the list
// as far as it was read is shown.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/document_record.h"
#include "platform/sys/digits.h"
#include "registers/documents/archive.h"

namespace qvmap17 {

namespace document = qv::records::document;

void DocumentArchive::ListDocuments() {
  Call("LIMPA");
  if (failed()) return;
  d_.set_action(' ');
  qv::rf::RecordFile& f = s_.documents;
  int count = 0;
  qv::common::ReadPass pass;
  if (f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual).ok()) {
    std::memcpy(f.record(), s_.owner, 6);
    std::memcpy(f.record() + document::kSequence.offset, "0000", 4);
    f.set_key_of_reference(0);
    if (f.Start(qv::rf::Relation::kNotLess).ok()) {
      while (pass.Next(f) && std::memcmp(f.record(), s_.owner, 6) == 0) {
        if (++count > kListRows) break;
        char* row = db() + kList + (count - 1) * kListRowWidth;
        std::memcpy(row, f.record() + document::kSequence.offset, 4);
        std::memcpy(row + 4, f.record() + document::kDescription.offset, 100);
      }
    }
    f.Close();
  }
  qv::sys::StoreLast(db() + kCount, 4, count);
  if (pass.failed()) {
    Message(pass.FailureText());
    if (failed()) return;
  }
  Call("LE-NOME");
}

}  // namespace qvmap17
