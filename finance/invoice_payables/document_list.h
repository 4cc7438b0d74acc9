// The document list: one row per waiting copy of C:\QV\NML, read by the list
// reading (document_reading.h), with the two filters the user typed at the
// start screen:
//   * the date filter deletes a copy issued before the first date (an
//     undated readable copy too); a copy that cannot be read is never
//     deleted: it is listed with its reason;
//   * the number filter only leaves out the copies of another number.
// A copy that is gone since the folder was listed takes no row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvmap05 {

struct DocumentList {
  std::vector<std::string> rows;  // kListRowLength bytes each, in the order of the names
};

// `date_from` YYYYMMDD (zeros: no bound); `number_filter` six digits (zeros: all).
DocumentList BuildDocumentList(const std::vector<std::string>& names, std::string_view date_from,
                               std::string_view number_filter);

// The pick: the chosen name (blanks after it ignored) must be the file name
// of a row of the current list; otherwise nothing of it is read or deleted.
bool InCurrentList(const DocumentList& list, std::string_view chosen);

}  // namespace qvmap05
