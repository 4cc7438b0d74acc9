// "C", PrintDocumentList: the owner's entries on the print spool, in
// sequence order. The heading ("DESCRICAO", "TIPO", "CRIACAO", "VALIDADE")
// is written advancing two lines and counts 2; each entry adds 1; after the
// line that takes the counter above 65 a blank line advances to a new page
// and the heading follows, so a page holds 64 entries (64 entries end with a
// page holding the heading alone). No entry at or after the owner's first
// key: nothing printed; a key of a later owner: the heading alone. A read
// that fails otherwise than at the end ends the list; a failure of the file
// (a damaged entry) is named with the file-failure text after the hand-off.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"
#include "common/records/document_record.h"
#include "registers/documents/archive.h"
#include "registers/documents/archive_rules.h"

namespace qvmap17 {

void DocumentArchive::PrintDocumentList() {
  qv::rf::RecordFile& f = s_.documents;
  if (!f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual).ok()) return;
  std::memcpy(f.record(), s_.owner, 6);
  std::memcpy(f.record() + qv::records::document::kSequence.offset, "0000", 4);
  f.set_key_of_reference(0);
  if (!f.Start(qv::rf::Relation::kNotLess).ok()) {
    f.Close();
    return;
  }
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    f.Close();
    return Message(qv::common::kSpoolBusyText);
  }
  qv::common::LineCounter lines(65);
  auto heading = [&] {
    spool.line().Bytes(0, DocumentListHeading());
    spool.Write(2);
    lines.Set(2);
  };
  heading();
  qv::common::ReadPass pass;
  while (pass.Next(f) && std::memcmp(f.record(), s_.owner, 6) == 0) {
    spool.line().Bytes(0, DocumentListLine(f.record()));
    spool.Write(1);
    if (lines.Add(1)) {
      spool.WritePage();
      heading();
    }
  }
  s_.return_code = spool.HandOff();
  f.Close();
  if (pass.failed()) Message(pass.FailureText());
}

}  // namespace qvmap17
