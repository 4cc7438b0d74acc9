// "A", MaintainViewerSettings, and BrowseForFile.
//
// "PADRAO1" asks for an extension (blank: nothing opened). An extension
// holding a path separator or a control character is refused with "Erro no
// arquivo". The setting is read with lock and held, with the file open,
// until the operation ends, so a second process meets "Registro bloqueado"
// meanwhile. Only a class "0" read is the change branch; "not on file" is
// the new-record branch; any other status shows its text and ends the
// operation with nothing changed. On "PADRAO2": a blank description deletes
// the setting read (writes nothing for a new one); a blank program path
// opens the file browser and asks again; both given rewrite or write it
// under the extension as typed. Every store is tested and a refused one
// shows why. A failed form call abandons the operation with nothing stored.
//
// BrowseForFile makes "C:\" current, puts its path and "*.*" into the
// browse mask, runs "LE-DIR" and makes "C:\QV\PRG" current again.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/viewer_setting_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "registers/documents/archive.h"
#include "registers/documents/archive_rules.h"

namespace qvmap17 {

namespace setting = qv::records::viewer_setting;

namespace {

bool Blank(const char* field, int width) {
  return qv::sys::TrimRight({field, static_cast<std::size_t>(width)}).empty();
}

bool HoldsSeparatorOrControl(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c == '\\' || c == '/' || c < 32 || c == 127) return true;
  }
  return false;
}

}  // namespace

void DocumentArchive::MaintainViewerSettings() {
  Call("PADRAO1");
  if (failed()) return;
  const char* extension = db() + kSettingExtension;
  if (Blank(extension, 4)) return;
  if (HoldsSeparatorOrControl(extension, 4)) return Message("Erro no arquivo");

  qv::rf::RecordFile& f = s_.settings;
  const qv::rf::Status opened = f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  if (!opened.ok()) return Message(qv::common::FileFailureText(opened, qv::common::FileStep::kRead));
  std::memcpy(f.record(), extension, 4);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/true);
  if (!read.ok() && !read.invalid_key()) {
    f.Close();
    return Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
  }
  const bool change = read.ok();
  if (change) {
    std::memcpy(db() + kSettingDescription, f.record() + setting::kDescription.offset, 20);
    std::memcpy(db() + kSettingProgram, f.record() + setting::kProgramPath.offset, 256);
  } else {
    std::memset(db() + kSettingDescription, ' ', 20);
    std::memset(db() + kSettingProgram, ' ', 256);
  }

  qv::rf::Status stored = qv::rf::Status::Of(qv::rf::st::kOk);
  for (;;) {
    Call("PADRAO2");
    if (failed()) break;
    if (Blank(db() + kSettingDescription, 20)) {
      if (change) stored = f.Delete();
      break;
    }
    if (Blank(db() + kSettingProgram, 256)) {
      BrowseForFile();
      if (failed()) break;
      std::memcpy(db() + kSettingProgram, db() + kChosenFile, 256);
      continue;
    }
    std::memcpy(f.record(), extension, 4);
    std::memcpy(f.record() + setting::kDescription.offset, db() + kSettingDescription, 20);
    std::memcpy(f.record() + setting::kProgramPath.offset, db() + kSettingProgram, 256);
    stored = change ? f.Rewrite() : f.Write();
    break;
  }
  // The close lets the lock go.
  f.Close();
  if (!failed() && !stored.ok()) {
    Message(qv::common::FileFailureText(stored, qv::common::FileStep::kStore));
  }
}

void DocumentArchive::BrowseForFile() {
  qv::sys::ChangeFolder("C:\\");
  qv::sys::PutBytes(db(), kBrowseMask, kPathWidth256, BrowseMask(qv::sys::CurrentFolder()));
  Call("LE-DIR");
  qv::sys::ChangeFolder("C:\\QV\\PRG");
}

}  // namespace qvmap17
