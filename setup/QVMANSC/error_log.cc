// The error log C:\QV\PRG\LOG_ERRO.TXT holds the failures of one run: made
// empty when the run starts, one 80-character line (Windows-1252, blanks
// after the text) per failure, and deleted at the end when no line was
// written. It has no status item: a failure on it ends the run unit through
// the error report, as for every local file.
#include "platform/sys/text.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {

void OpenLog(SetupState& s) { s.log.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic); }

void WriteLogLine(SetupState& s, std::string_view utf8) {
  qv::sys::PutText(s.log.record(), s.log.record_length(), utf8);
  s.log.Write();
  s.line_written = true;
}

void CloseLog(SetupState& s) { s.log.Close(); }

}  // namespace qvmansc
