// "B", InsertDocument: a copy of a picked file stored in \QV\DOC with its
// entry in the register.
//
// "INSERIR" asks for the description, the dates and the source path (a blank
// path opens the file browser and asks again; a blank description stores
// nothing). The source path is upper-cased on the screen; the type is taken
// after the first "." of the upper-cased path, and the copy is read from the
// path as typed. A path without a ".", or a type holding a path separator or
// a control character, is refused with "Erro no arquivo" and touches no file;
// a type without a viewer setting with "Extensão não cadastrada".
//
// The new sequence follows the owner's greatest one (the greatest key not
// above owner + "9999", so that 9999 itself is seen; an owner at 9999 is
// refused with "Numeração inválida"). The copy is created exclusively: when
// its name exists (another workstation storing for the same owner at the
// same moment) the next sequence is taken, so neither document replaces the
// other. The entry's write is tested: a refused write removes the copy just
// made and says "Erro na gravação do arquivo" (a duplicate key takes the
// next sequence).
#include <cerrno>
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/document_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "registers/documents/archive.h"
#include "registers/documents/archive_rules.h"

namespace qvmap17 {

namespace document = qv::records::document;

namespace {

constexpr char kWriteFailed[] = "Erro na gravação do arquivo";
constexpr int kLastSequence = 9999;

std::string Sequence4(int n) {
  char s[5];
  qv::sys::StoreLast(s, 4, n);
  return {s, 4};
}

}  // namespace

void DocumentArchive::InsertDocument() {
  for (;;) {
    Call("INSERIR");
    if (failed()) return;
    if (qv::sys::TrimRight({db() + kDescription, 100}).empty()) return;
    if (!qv::sys::TrimRight({db() + kSourcePath, kPathWidth256}).empty()) break;
    BrowseForFile();
    if (failed()) return;
    std::memcpy(db() + kSourcePath, db() + kChosenFile, kPathWidth256);
  }
  const std::string typed(db() + kSourcePath, kPathWidth256);
  qv::sys::UpperCase1252(db() + kSourcePath, kPathWidth256);
  const std::optional<std::string> type =
      DocumentType({db() + kSourcePath, static_cast<std::size_t>(kPathWidth256)});
  if (!type) return Message("Erro no arquivo");
  if (!ReadSetting(*type)) return Message("Extensão não cadastrada");

  // The owner's greatest sequence.
  qv::rf::RecordFile& f = s_.documents;
  int last = 0;
  qv::common::ReadPass pass;
  if (f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual).ok()) {
    std::memcpy(f.record(), s_.owner, 6);
    std::memcpy(f.record() + document::kSequence.offset, "9999", 4);
    f.set_key_of_reference(0);
    if (f.Start(qv::rf::Relation::kNotGreater).ok() && pass.Next(f) &&
        std::memcmp(f.record(), s_.owner, 6) == 0) {
      std::int64_t n = 0;
      qv::sys::ReadDigits(f.record() + document::kSequence.offset, 4).ToInt64(&n);
      last = static_cast<int>(n);
    }
    f.Close();
  }
  if (pass.failed()) return Message(pass.FailureText());  // nothing is stored

  const std::string source = SourceFileName(typed);
  for (int n = last + 1; n <= kLastSequence; ++n) {
    const std::string sequence = Sequence4(n);
    const std::string name = "FC" + std::string(s_.owner, 6) + "_" + sequence + "." +
                             std::string(qv::sys::TrimRight(*type));
    if (!qv::sys::CheckDataName(name)) return Message("Erro no arquivo");
    const std::string copy = CopyPath(sequence, *type);
    const int copied = qv::sys::CopyFileNew(source, copy);
    if (copied == EEXIST) continue;
    if (copied != 0) return Message(kWriteFailed);

    qv::rf::Status wrote = f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
    if (wrote.ok()) {
      char* rec = f.record();
      std::memcpy(rec, s_.owner, 6);
      std::memcpy(rec + document::kSequence.offset, sequence.data(), 4);
      std::memcpy(rec + document::kCreated.offset, db() + kCreated, 8);
      std::memcpy(rec + document::kValidUntil.offset, db() + kValidUntil, 8);
      std::memcpy(rec + document::kDescription.offset, db() + kDescription, 100);
      std::memcpy(rec + document::kType.offset, type->data(), 4);
      wrote = f.Write();
      f.Close();
    }
    if (wrote.ok()) return;
    // The copy no entry names goes again.
    qv::sys::DeleteFile(copy);
    if (!wrote.is(qv::rf::st::kDuplicateKey)) return Message(kWriteFailed);
  }
  Message("Numeração inválida");
}

}  // namespace qvmap17
