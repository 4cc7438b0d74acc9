/*
 * Turns the names of the waiting copies into the rows the user picks from, reading each file and
 * applying the two filters as it goes. The same rows then decide which pick is valid: a chosen
 * name counts only if it equals a row's file name field.
 */
#include "finance/invoice_payables/document_list.h"

#include <cerrno>

#include "common/fiscal_xml/reader.h"
#include "finance/invoice_payables/document_reading.h"
#include "finance/invoice_payables/intake.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmap05 {

namespace {

// Also true for an empty string, so an empty filter is off like one of zeros.
bool Zero(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

std::string_view Trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

DocumentList BuildDocumentList(const std::vector<std::string>& names, std::string_view date_from,
                               std::string_view number_filter) {
  DocumentList list;
  for (const std::string& name : names) {
    const std::string path = std::string(kCopyFolder) + "\\" + name;
    std::string row(kListRowLength, ' ');
    std::string bytes;
    ListReading reading;
    if (const int err = qv::fiscal_xml::ReadDocumentFile(path, &bytes)) {
      if (qv::sys::FileExists(path) != 0) continue;  // gone since the listing
      reading.problem = err == EFBIG ? DocumentProblem::kTooLarge : DocumentProblem::kUnreadable;
      ListProblemRow(reading.problem, name, row.data());
    } else {
      reading = ReadListRow(bytes, name, row.data());
    }
    // Dates in YYYYMMDD form compare correctly as text: "20240131" is below "20240201", so that
    // copy is deleted. This runs before the number filter, so an old copy goes whatever its
    // number.
    if (reading.problem == DocumentProblem::kNone && !Zero(date_from) && reading.issue_date < date_from) {
      qv::sys::DeleteFile(path);
      continue;
    }
    if (!Zero(number_filter) && reading.number != number_filter) continue;
    list.rows.push_back(std::move(row));
  }
  return list;
}

bool InCurrentList(const DocumentList& list, std::string_view chosen) {
  const std::string_view name = Trimmed(chosen);
  // Without this, a blank pick would match a row whose name field is blank.
  if (name.empty()) return false;
  for (const std::string& row : list.rows) {
    if (Trimmed(std::string_view(row).substr(list_row::kFileName, 90)) == name) return true;
  }
  return false;
}

}  // namespace qvmap05
