// The code tables TAB01.INI to TAB05.INI: the lists of codes by which a
// vehicle's mechanics, make, model and two observations are described, which
// the screens show as pick lists.
//
// A table is a line file under the data root (\QV\DTA\TABnn.INI) of 34-
// character lines: a 3-digit code, one separator character that is never
// read, and a 30-character description taken as it stands. A line whose first
// three characters are not all digits ("0"-"9") is no entry: blank lines and
// comments are skipped and not counted. A list holds at most 200 entries of 33
// bytes (code 3, description 30), in file order; reading stops at the 201st
// numeric line.
//
// The table files are only read, without locks, and are open only during one
// load or one look-up. They have no status item: a file error goes to the
// error report.
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::common {

inline constexpr int kCodeTableLineLength = 34;
inline constexpr int kCodeTableEntries = 200;
inline constexpr int kCodeTableEntryWidth = 33;
inline constexpr int kCodeWidth = 3;
inline constexpr int kCodeTextWidth = 30;

// A table file as its readers declare it: line sequential, 34 characters, no
// status item. `select_name` names it in error reports ("TAB1" to "TAB5").
rf::FileDescriptor CodeTableDescriptor(std::string_view select_name);

// LoadCodeTables for one table. When the file does not exist, shows
// "Tabela <name> não localizada" through the form loop's message call and
// leaves the list and the count as they were (returns true: a form call was
// made). Otherwise fills the list (`list`: 200 entries of 33) from its first
// entry and sets `count` (3 digits) to the entries stored; entries past the
// count keep their values. `table_name` is "TAB01" to "TAB05".
bool LoadCodeTable(qv::dialog::Dialog& dialog, rf::RecordFile& table,
                   std::string_view table_name, char* list, char* count);

// LookUpCodeTable: the 1-based list position ("001" to "200") of the first
// entry whose code equals `code` (3 characters, compared byte by byte), read
// from the file afresh so that it names the entry LoadCodeTable stored from
// that line. "001" when the code is "000" (the file is then not read), when
// it is not among the first 200 entries, and when the file is missing.
// With `last_wins` the last of the first 200 entries that holds the code
// gives the position (the routine register's rule: a code on the 4th and the
// 9th entries is at "009").
void LookUpCodeTable(rf::RecordFile& table, const char* code, char* position,
                     bool last_wins = false);

}  // namespace qv::common
