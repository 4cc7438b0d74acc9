/*
 * Looks up, adds and removes single records of a keyed file. Each operation builds a short-lived
 * Register, which puts the key into the record buffer, then opens the file and reads by that key;
 * the status of the read decides what follows. The writing functions end with an explicit Close so
 * that its status reaches the caller, while earlier returns leave the closing to the destructor.
 */
#include "finance/invoice_payables/document_register.h"

#include "common/file_status/file_status.h"
#include "common/records/imported_document_record.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/fields.h"

namespace qvmap05 {

namespace {

namespace rf = qv::rf;
namespace idr = qv::records::imported_document;

// The register opened for update with the key of one document in its record.
class Register {
 public:
  Register(std::string_view path, std::string_view number6, std::string_view issuer14)
      : file_(qv::records::ImportedDocumentDescriptor()) {
    file_.set_path(path);
    qv::sys::PutBytes(file_.record(), idr::kNumber, 6, number6);
    qv::sys::PutBytes(file_.record(), idr::kIssuer, 14, issuer14);
    file_.record()[idr::kSituation] = ' ';
  }
  ~Register() {
    if (open_) file_.CloseUnreported();
  }
  rf::Status Open() {
    const rf::Status s = file_.Open(rf::OpenMode::kUpdate);
    // Remembered so that the destructor does not close a file that failed to open.
    open_ = s.ok();
    return s;
  }
  rf::RecordFile& file() { return file_; }

 private:
  rf::RecordFile file_;
  bool open_ = false;
};

bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

}  // namespace

RegisterCheck CheckDocumentRegister(std::string_view path, std::string_view number6,
                                    std::string_view issuer14) {
  RegisterCheck check;
  Register reg(path, number6, issuer14);
  rf::Status s = reg.Open();
  // A failed open skips the read and keeps its status, so both failures are reported by the one
  // branch below.
  if (s.ok()) s = reg.file().ReadKey();
  if (s.invalid_key()) return check;
  if (!s.ok()) {
    check.answer = RegisterAnswer::kFailed;
    check.text = qv::common::FileFailureText(s, qv::common::FileStep::kRead);
    return check;
  }
  const bool cancelled = reg.file().record()[idr::kSituation] == idr::kCancelled;
  check.answer = cancelled ? RegisterAnswer::kCancelled : RegisterAnswer::kImported;
  check.text = cancelled ? kCancelledText : kImportedText;
  return check;
}

bool InGracePeriod(std::string_view issue, std::string_view today) { return issue == today; }

rf::Status MarkDocumentImported(std::string_view path, std::string_view number6,
                                std::string_view issuer14) {
  Register reg(path, number6, issuer14);
  rf::Status s = reg.Open();
  if (!s.ok()) return s;
  s = reg.file().ReadKey();
  // A record already there is left as it is, even a cancelled one, and counts as success.
  if (s.ok()) return s;
  if (!s.invalid_key()) return s;
  // Only the situation is set here; number and issuer were put in by the constructor.
  reg.file().record()[idr::kSituation] = idr::kImported;
  s = reg.file().Write();
  if (!s.ok()) return s;
  return reg.file().Close();
}

rf::Status ToggleCancelledDocument(std::string_view path, std::string_view number6,
                                   std::string_view issuer14) {
  if (AllZeros(number6) || AllZeros(issuer14)) return rf::Status();
  Register reg(path, number6, issuer14);
  rf::Status s = reg.Open();
  if (!s.ok()) return s;
  s = reg.file().ReadKey();
  if (s.invalid_key()) {
    reg.file().record()[idr::kSituation] = idr::kCancelled;
    s = reg.file().Write();
  } else if (s.ok()) {
    // Removes an imported record as well as a cancelled one, so a second call with the same key
    // undoes a cancellation just recorded.
    s = reg.file().Delete();
  }
  if (!s.ok()) return s;
  return reg.file().Close();
}

}  // namespace qvmap05
