// WriteStockLog: hands one stock movement to the stock-movement log QVMANPU,
// a program outside the system, loaded by the path C:\QV\PRG\QVMANPU (no
// extension), without an existence test, and unloaded after the call (or,
// for the lines one run owes, after all of them: common/owed).
// Items by reference: the caller's 10-character user item, passed on as it
// came, and the 272-character line. The return code is handed back for the
// caller to store; no caller acts on it. Inside a run the line is owed with
// the run's writes and handed over once it has committed (0 is then handed
// back), never for a run rolled back (common/owed/owed_calls.h).
//
// Every line begins with the same frame, which StockLogFrame lays down in a
// blank line: the garage (1), ";", the item code (20, record offset 0), ";",
// the description (50, record offset 30), then the movement kind with its
// own ";" on both sides (";REPOSIÇÃO MANUAL;", ";ESTORNO MANUAL;", ...)
// converted to Windows-1252. Each caller places its own fields behind it.
#pragma once

#include <string_view>

namespace qv::stock {

inline constexpr int kStockLogLineWidth = 272;
inline constexpr char kStockLogProgramPath[] = "C:\\QV\\PRG\\QVMANPU";

// Blank-fills `line272` and lays down the frame; returns the offset just
// behind the kind (73 + the kind's Windows-1252 length).
int StockLogFrame(char* line272, char garage, const char* item655, std::string_view kind_utf8);

// Places `text` (bytes as they stand) at `at`, cut at the line's end.
void PutLogField(char* line272, int at, std::string_view text);

int WriteStockLog(char* user10, char* line272);

}  // namespace qv::stock
