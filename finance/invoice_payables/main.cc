// QVMAP05's entry, start-up, work folders and form loop.
#include <cstring>

#include "common/missing_files.h"
#include "common/records/imported_document_record.h"
#include "common/records/person_record.h"
#include "common/records/supplier_memory_record.h"
#include "finance/invoice_payables/intake.h"
#include "finance/invoice_payables/invoice_payables.h"
#include "platform/sys/files.h"

namespace qvmap05 {

namespace rec = qv::records;

// The rows run from offset 264 to the block's last byte: 264 + 500 * 191 = 95764, which is
// kLength.
void ClearDocumentList(char* d) {
  for (int n = 0; n < block::kListRows; ++n) ClearListRow(d + block::kList + n * kListRowLength);
}

// The order matters: blanks over the whole block, then zeros over the numeric fields, then the
// rows. Fields not named here, such as the action and the message, start blank.
void SetStartingValues(char* d) {
  std::memset(d, ' ', block::kLength);
  for (const block::Field f : {block::kDateFrom, block::kSupplierCode, block::kIssuerKind, block::kReserved2,
                               block::kNumberFilter, block::kCancelNumber, block::kCancelIssuer,
                               block::kReserved3, block::kListed}) {
    std::memset(d + f.offset, '0', f.width);
  }
  ClearDocumentList(d);
}

ImportState::ImportState()
    : dialog({block::kDefinition, block::kVersion, 'S', block::kLeaveCode, block::kAction.offset,
              block::kMessage.offset, block::kMessage.width},
             data, block::kLength),
      ini(qv::common::DataRootDescriptor()),
      persons(rec::PersonFileDescriptor()),
      memory(rec::SupplierMemoryDescriptor()),
      cancelled(rec::ImportedDocumentDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &persons, &memory, &cancelled});
}

// A failed form call only raises the leave flag: the calling step must still stop itself, and
// Run's loop ends once the current cycle returns.
void InvoicePayablesImport::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  if (Failed()) s_.leave = true;
}

void InvoicePayablesImport::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  if (Failed()) s_.leave = true;
}

// ChangeFolder doubles as the test for existence, so a folder is made only when it cannot be
// entered. A failure at the drop folder returns at once, with the copy folder untried; one at the
// copy folder still lets the change to C:\QV\PRG run.
bool InvoicePayablesImport::CreateWorkFolders() {
  namespace sys = qv::sys;
  bool ok = true;
  if (sys::ChangeFolder(kDropFolder) != 0 && sys::MakeFolder(kDropFolder) != 0) return false;
  if (sys::ChangeFolder(kCopyFolder) != 0 && sys::MakeFolder(kCopyFolder) != 0) ok = false;
  if (sys::ChangeFolder("C:\\QV\\PRG") != 0) ok = false;
  return ok;
}

void InvoicePayablesImport::Run() {
  // No data-root file, or an empty one: the import ends at once, unseen.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) return;
  // The three paths are built from the data root just read, and must be set before
  // CreateMissingFiles or a cycle uses the files.
  qv::common::BuildDataPaths(s_.data_root, s_.person_path, rec::kPersonFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.memory_path, rec::kSupplierMemorySuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.register_path, rec::kImportedDocumentSuffix);
  s_.persons.set_path(std::string_view(s_.person_path, qv::common::kDataPathWidth));
  s_.memory.set_path(std::string_view(s_.memory_path, qv::common::kDataPathWidth));
  s_.cancelled.set_path(std::string_view(s_.register_path, qv::common::kDataPathWidth));

  const bool started = d_.StartDialog(SetStartingValues);
  // Copied before the test, so a failed start leaves its code in return_code too.
  s_.return_code = d_.return_code();
  if (!started) return;
  s_.leave = false;
  if (!CreateWorkFolders()) Message(kFoldersNotCreatedText);
  qv::common::CreateMissingFiles({&s_.memory});  // statuses kept, not acted on
  // A message answered with the leave code does not end the import: only
  // "LEITURA", "LE-NOME" and a failed form call do.
  do {
    ImportCycle();
  } while (!s_.leave);
}

}  // namespace qvmap05

namespace {

// The import object holds only references; what must last from one step to the next lives in
// ImportState.
void ImportMain(qvmap05::ImportState& s, qv::frame::Params&) { qvmap05::InvoicePayablesImport(s).Run(); }

}  // namespace

// No items: whatever the caller passes is not seen.
QV_MODULE(QVMAP05, qvmap05::ImportState, ImportMain, qv::frame::kNoItems)
