// One import cycle, from the start screen to the import of one document.
// Every refusal, and every step that gives the document up, ends the cycle:
// the form loop then starts the next one at "LEITURA".
#include <cerrno>
#include <cstring>

#include "common/fiscal_xml/reader.h"
#include "common/file_status/file_status.h"
#include "finance/invoice_payables/document_register.h"
#include "finance/invoice_payables/hand_off.h"
#include "finance/invoice_payables/intake.h"
#include "finance/invoice_payables/invoice_payables.h"
#include "finance/invoice_payables/issuer.h"
#include "platform/recfile/run.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmap05 {

namespace {

namespace sys = qv::sys;
namespace rf = qv::rf;
using sys::GetBytes;
using sys::PutBytes;

bool Zero(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

std::string Get(const char* d, block::Field f) { return std::string(GetBytes(d, f.offset, f.width)); }

}  // namespace

std::string InvoicePayablesImport::CopyPath() const {
  return std::string(kCopyFolder) + "\\" +
         std::string(sys::TrimRight(std::string_view(s_.data + block::kChosenName.offset, block::kChosenName.width)));
}

void InvoicePayablesImport::ImportCycle() {
  ClearDocumentList(db());
  s_.today = sys::Today();
  Call("LEITURA");
  if (s_.leave) return;
  switch (d_.action()) {
    case block::kLeaveCode:
      s_.leave = true;
      return;
    case block::kAgain:
      return;
    case block::kToggleCancelled:
      ToggleCancellation();
      return;
    default:
      break;
  }
  // The date is typed DDMMYYYY and kept in place as YYYYMMDD; the screen asks
  // for it afresh at every "LEITURA".
  PutBytes(db(), block::kDateFrom.offset, 8, sys::YyyymmddOfDdmmyyyy(Get(db(), block::kDateFrom)));
  if (!TakeInAndList()) return;
  Call("LE-NOME");
  if (s_.leave) return;
  if (d_.action() == block::kLeaveCode) {
    s_.leave = true;
    return;
  }
  if (d_.action() == block::kAgain) return;
  if (!ReadChosenDocument()) return;
  if (!RegisterAndGraceChecks()) return;
  if (!Issuer()) return;
  HandOffAndMark();
}

void InvoicePayablesImport::ToggleCancellation() {
  const rf::Status s = ToggleCancelledDocument(s_.cancelled.path(), Get(db(), block::kCancelNumber),
                                               Get(db(), block::kCancelIssuer));
  if (!s.ok()) Message(qv::common::FileFailureText(s, qv::common::FileStep::kStore));
}

bool InvoicePayablesImport::TakeInAndList() {
  for (const std::string& m : TakeInDocuments().messages) {
    Message(m);
    if (s_.leave) return false;
  }
  s_.list = BuildDocumentList(ListCopyFolder(), Get(db(), block::kDateFrom), Get(db(), block::kNumberFilter));
  // Every row is blank before the list is put in, the digit columns too: a
  // row past the documents listed shows nothing.
  std::memset(db() + block::kList, ' ', static_cast<std::size_t>(block::kListRows) * kListRowLength);
  PutBytes(db(), block::kListed.offset, block::kListed.width, "000");
  if (s_.list.rows.empty()) return false;
  int n = 0;
  for (const std::string& row : s_.list.rows) {
    std::memcpy(db() + block::kList + n * kListRowLength, row.data(), kListRowLength);
    if (++n == block::kListRows) break;
  }
  char count[4];
  std::snprintf(count, sizeof count, "%03d", n);
  PutBytes(db(), block::kListed.offset, block::kListed.width, count);
  return true;
}

bool InvoicePayablesImport::ReadChosenDocument() {
  // Only a file of the list this cycle built, under a name that names no
  // other folder, is read, and later deleted.
  const std::string_view chosen(db() + block::kChosenName.offset, block::kChosenName.width);
  if (!InCurrentList(s_.list, chosen) || !sys::CheckDataName(sys::TrimRight(chosen))) return false;
  const std::string path = CopyPath();
  FiscalDocumentData& doc = s_.document;
  doc.issuer_kind = db()[block::kIssuerKind.offset];
  std::string bytes;
  DocumentProblem problem = DocumentProblem::kNone;
  if (const int err = qv::fiscal_xml::ReadDocumentFile(path, &bytes)) {
    if (sys::FileExists(path) != 0) return false;  // gone since the list: no issuer
    problem = err == EFBIG ? DocumentProblem::kTooLarge : DocumentProblem::kUnreadable;
  } else {
    problem = ReadDocumentFields(bytes, &doc);
  }
  db()[block::kIssuerKind.offset] = doc.issuer_kind;
  if (problem != DocumentProblem::kNone) {
    Message(ProblemText(problem));
    return false;
  }
  return !Zero(doc.issuer_id);
}

bool InvoicePayablesImport::RegisterAndGraceChecks() {
  const FiscalDocumentData& doc = s_.document;
  const RegisterCheck check = CheckDocumentRegister(s_.cancelled.path(), doc.number, doc.issuer_id);
  switch (check.answer) {
    case RegisterAnswer::kGoOn:
      break;
    case RegisterAnswer::kImported:
    case RegisterAnswer::kCancelled:
      sys::DeleteFile(CopyPath());
      Message(check.text);
      return false;
    case RegisterAnswer::kFailed:
      Message(check.text);
      return false;
  }
  if (InGracePeriod(doc.issue_date, s_.today)) {
    Message(kGraceText);
    return false;
  }
  return true;
}

bool InvoicePayablesImport::Issuer() {
  const rf::Status opened = s_.persons.Open(rf::OpenMode::kUpdate);
  if (!opened.ok()) {
    bool known = false;
    Message(FileStatusMessage(opened, s_.persons.path(), &known));
    return false;
  }
  IssuerDialogue dialogue{[this](const std::string& m) { Message(m); },
                          [this]() {
                            IssuerAnswer a;
                            if (s_.leave) {
                              a.kind = IssuerAnswer::kFormFailed;
                              return a;
                            }
                            Call("TESTA-CAD");
                            if (s_.leave) {
                              a.kind = IssuerAnswer::kFormFailed;
                            } else if (d_.action() == block::kRegisterIssuer) {
                              a.kind = IssuerAnswer::kRegister;
                            } else if (d_.action() == block::kGiveUp) {
                              a.kind = IssuerAnswer::kGiveUp;
                            } else {
                              a.kind = IssuerAnswer::kCode;
                              a.code = Get(db(), block::kSupplierCode);
                            }
                            return a;
                          }};
  const IssuerOutcome outcome = LookUpIssuer(s_.persons, s_.document.issuer_id, &s_.document.issuer, dialogue);
  s_.persons.CloseUnreported();
  return outcome == IssuerOutcome::kFound || outcome == IssuerOutcome::kLinked ||
         outcome == IssuerOutcome::kRegistered;
}

void InvoicePayablesImport::HandOffAndMark() {
  // The memory the hand-off saves and the mark are one run: a document is
  // never marked without its memory, nor its memory stored without the mark.
  // The run ends before any message.
  const std::string supplier(GetBytes(s_.document.issuer.data(), 0, 6));
  std::string said;
  bool marked = false;
  {
    rf::Run run;
    const HandOffResult r = HandOffInstallments(s_.document, supplier, s_.memory.path(), CallPostingLibrary);
    if (r.stopped) {
      run.Abort();
      if (r.not_loaded) said = kModuleNotFoundText;
    } else {
      rf::Status s = MarkDocumentImported(s_.cancelled.path(), s_.document.number, s_.document.issuer_id);
      if (s.ok()) s = run.Commit();
      if (s.ok()) {
        marked = true;
      } else {
        // The installments are with the posting library: the copy stays, so
        // the user can see the document that is not on the register.
        run.Abort();
        said = std::string(kMarkFailedText) + " - " +
               qv::common::FileFailureText(s, qv::common::FileStep::kStore);
      }
    }
  }
  if (marked) sys::DeleteFile(CopyPath());
  if (!said.empty()) Message(said);
}

}  // namespace qvmap05
