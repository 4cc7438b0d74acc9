// WriteAuditLog: the audit call that every register makes for an insertion,
// change, deletion or reversal.
//
// The audit log belongs to QVMANAU, a program outside the system. It is loaded
// by the path C:\QV\PRG\QVMANAU (no extension) at each call, without a test
// that it exists, called with two items by reference and unloaded at once, so
// every call finds it freshly loaded:
//   1. the user: the caller's own 10-character user item, passed through
//      unchanged;
//   2. the audit text: 102 characters, an action prefix and the key fields of
//      the record concerned, left-justified and blank-filled.
// QVMANAU changes neither item, and its outcome is never acted upon: a failure
// of the audit program does not undo the store it reports. When to call is the
// caller's business; the project hands the line over only once the store it
// reports has taken effect.
//
// Inside a run the line is owed with the run's writes and handed over once the
// run has committed, never for a run rolled back; a line owed by a process
// killed before it was handed over is handed over at the next start, once
// (common/owed/owed_calls.h).
#pragma once

#include <string_view>

namespace qv::common {

inline constexpr int kAuditTextWidth = 102;
inline constexpr char kAuditProgramPath[] = "C:\\QV\\PRG\\QVMANAU";

// The 102-character audit text, built left to right: the system's texts enter
// as UTF-8 and are converted once; record fields go in as stored (Windows-1252
// bytes, inner and trailing blanks kept). Whatever passes the 102nd character
// is cut; the rest stays blank.
class AuditText {
 public:
  AuditText();

  AuditText& Literal(std::string_view utf8);
  AuditText& Field(const char* bytes, int width);

  char* data() { return text_; }
  const char* data() const { return text_; }
  // Characters placed so far (the text's length before the blank fill).
  int used() const { return used_; }

 private:
  void Append(const char* bytes, int n);

  char text_[kAuditTextWidth];
  int used_ = 0;
};

// Hands the line to QVMANAU and unloads it: at once without an open run,
// after its commit inside one. Returns the callee's return code, or the
// loader's own when QVMANAU cannot be loaded (0 inside a run); callers store
// it in their return code and never act on it.
int WriteAuditLog(char* user, AuditText& text);

}  // namespace qv::common
