/*
 * Gathers an audit line in a blank-filled fixed buffer, both ways of adding text sharing one
 * clipped copy, then hands it with the caller's user item to the call-once layer.
 */
#include "common/audit/audit_log.h"

#include <cstring>
#include <string>

#include "common/owed/owed_calls.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/text.h"

namespace qv::common {

AuditText::AuditText() { std::memset(text_, ' ', kAuditTextWidth); }

void AuditText::Append(const char* bytes, int n) {
  const int room = kAuditTextWidth - used_;
  if (n > room) n = room;
  if (n <= 0) return;
  std::memcpy(text_ + used_, bytes, n);
  used_ += n;
}

AuditText& AuditText::Literal(std::string_view utf8) {
  // Converted before it is measured, so an accented letter takes one place, not its two UTF-8
  // bytes.
  const std::string cp1252 = qv::sys::FromUtf8(utf8);
  Append(cp1252.data(), static_cast<int>(cp1252.size()));
  return *this;
}

AuditText& AuditText::Field(const char* bytes, int width) {
  Append(bytes, width);
  return *this;
}

int WriteAuditLog(char* user, AuditText& text) {
  return CallOnceCommitted({kAuditProgramPath, {{user, kUserWidth}, {text.data(), kAuditTextWidth}}});
}

}  // namespace qv::common
