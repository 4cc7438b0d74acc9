// "1", OpenDocument: the selected entry's stored copy in the program the
// viewer settings name for its type.
//
// The entry is read without a lock. Its copy is checked: an entry is
// deleted only when the check says for certain that there is no such file
// ("Arquivo não localizado"); when the check cannot tell (a folder that
// cannot be read, a share away) the entry is kept and the same text shown.
// A type without a setting, or whose setting has a blank description, shows
// "Padrão não localizado". Otherwise the entry's fields go to the screen
// ("MOSTRA") and the copy opens through OpenInViewer: the configured program
// started without a shell, with the copy's path as its one argument.
#include <cerrno>
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/document_record.h"
#include "common/records/viewer_setting_record.h"
#include "common/viewer/viewer.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "registers/documents/archive.h"

namespace qvmap17 {

namespace document = qv::records::document;
namespace setting = qv::records::viewer_setting;

void DocumentArchive::OpenDocument() {
  if (std::memcmp(db() + kSelected, "0000", 4) == 0) return;
  qv::rf::RecordFile& f = s_.documents;
  const qv::rf::Status opened = f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  if (!opened.ok()) return Message(qv::common::FileFailureText(opened, qv::common::FileStep::kRead));
  std::memcpy(f.record(), s_.owner, 6);
  std::memcpy(f.record() + document::kSequence.offset, db() + kSelected, 4);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey();
  if (!read.ok()) {
    f.Close();
    if (read.invalid_key()) return;
    return Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
  }
  const std::string sequence(f.record() + document::kSequence.offset, 4);
  const std::string type(f.record() + document::kType.offset, 4);
  const std::string copy = CopyPath(sequence, type);
  const int check = qv::sys::CheckFileExists(copy);
  if (check != 0) {
    if (check == ENOENT) f.Delete();
    f.Close();
    return Message("Arquivo não localizado");
  }
  char entry[qv::records::kDocumentRecordLength];
  std::memcpy(entry, f.record(), sizeof entry);
  f.Close();

  if (!ReadSetting(type) ||
      qv::sys::TrimRight({s_.settings.record() + setting::kDescription.offset,
                          static_cast<std::size_t>(setting::kDescription.width)})
          .empty()) {
    return Message("Padrão não localizado");
  }
  std::memcpy(db() + kDescription, entry + document::kDescription.offset, 100);
  std::memcpy(db() + kCreated, entry + document::kCreated.offset, 8);
  std::memcpy(db() + kValidUntil, entry + document::kValidUntil.offset, 8);
  Call("MOSTRA");
  if (failed()) return;
  qv::common::ViewerRequest request;
  request.file_path = copy;
  request.extension = type;
  request.message = "Padrão não localizado";
  qv::common::OpenInViewer(d_, request);
  s_.return_code = d_.return_code();
}

}  // namespace qvmap17
