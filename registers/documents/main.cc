// QVMAP17's entry, its start-up and its main loop.
#include <cstring>

#include "common/missing_files.h"
#include "common/records/document_record.h"
#include "common/records/viewer_setting_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "registers/documents/archive.h"
#include "registers/documents/initial_block.h"

namespace qvmap17 {

namespace rec = qv::records;

// The dialog is given the block's address and size here; the block's contents are set in the body.
// Owner and data root hold defaults until Run replaces them.
ArchiveState::ArchiveState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      settings(rec::ViewerSettingDescriptor()),
      documents(rec::DocumentFileDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  std::memset(register_path, ' ', kPathWidth);
  std::memcpy(owner, "000000", 6);
  ini.set_path(qv::common::kDataRootPath);
  settings.set_path(rec::kViewerSettingFilePath);
  files.Declare({&ini, &settings, &documents});
}

std::string DocumentArchive::OnDataRoot(std::string_view suffix) const {
  return std::string(s_.data_root, qv::common::DataRootLength(s_.data_root)) + std::string(suffix);
}

// InsertDocument and OpenDocument both build the path here, so a copy is looked for under the name
// it was stored with.
std::string DocumentArchive::CopyPath(std::string_view sequence4, std::string_view type4) const {
  return OnDataRoot(rec::DocumentCopySuffix({s_.owner, 6}, sequence4, type4));
}

// Opens and closes the settings file itself, yet OpenDocument still reads the description from the
// record buffer afterwards. False covers a failed open as well as a missing key.
bool DocumentArchive::ReadSetting(std::string_view key4) {
  qv::rf::RecordFile& f = s_.settings;
  if (!f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual).ok()) return false;
  qv::sys::PutBytes(f.record(), 0, 4, key4);
  f.set_key_of_reference(0);
  const bool read = f.ReadKey().ok();
  f.Close();
  return read;
}

void DocumentArchive::Run() {
  // The owner: "0" and the employee code, whatever it is.
  s_.owner[0] = '0';
  // Code 00123 gives owner "000123", the first six key bytes, which the list and print loops
  // compare to stop at the next owner.
  std::memcpy(s_.owner + 1, p_.item(1), 5);
  // The order matters: the root goes into the register path, and the documents file needs that
  // path before missing files are created.
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.register_path, rec::kDocumentFileSuffix);
  s_.documents.set_path(std::string_view(s_.register_path, kPathWidth));
  // An open for update creates a missing file empty and never empties one
  // that another workstation has just created.
  qv::common::CreateMissingFiles({&s_.documents, &s_.settings});

  const bool started = d_.StartDialog(SetStartingValues);
  // Taken before the test, so that a dialog that did not start still leaves its return code in the
  // state.
  s_.return_code = d_.return_code();
  if (!started) return;

  const std::string folder = OnDataRoot(rec::kDocumentFolderSuffix);
  // A folder that can be neither entered nor made ends the run before any list is shown.
  // BrowseForFile later makes another folder current.
  if (qv::sys::ChangeFolder(folder) != 0) {
    if (qv::sys::MakeFolder(folder) != 0) return;
    qv::sys::ChangeFolder(folder);
  }

  // Each pass reads the register again, so an entry just stored or deleted shows in the next list.
  for (;;) {
    ListDocuments();
    if (failed() || d_.leaving()) return;
    switch (d_.action()) {
      case '1':
        OpenDocument();
        break;
      case 'A':
        MaintainViewerSettings();
        break;
      case 'B':
        InsertDocument();
        break;
      case 'C':
        PrintDocumentList();
        break;
      default:
        break;
    }
    // A form call that failed inside an action ends the run here instead of starting another list.
    if (failed()) return;
  }
}

}  // namespace qvmap17

namespace {

void ArchiveMain(qvmap17::ArchiveState& s, qv::frame::Params& p) {
  qvmap17::DocumentArchive(s, p).Run();
}

// Item 1: the employee code (5 digits), only read.
constexpr qv::frame::ItemDecl kItems[] = {{5}};

}  // namespace

QV_MODULE(QVMAP17, qvmap17::ArchiveState, ArchiveMain, kItems)
