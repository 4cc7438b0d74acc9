#include "registers/vehicles/batch_rules.h"

#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qvman01 {

std::string PassedOverText(const std::vector<std::string>& plates, int width) {
  if (plates.empty()) return {};
  std::string text = qv::sys::FromUtf8("Registro bloqueado: ");
  bool first = true;
  for (const std::string& plate : plates) {
    const std::string_view trimmed = qv::sys::TrimRight(plate);
    const std::string next = (first ? "" : ", ") + std::string(trimmed);
    if (text.size() + next.size() > static_cast<std::size_t>(width)) break;
    text += next;
    first = false;
  }
  return qv::sys::ToUtf8(text);
}

}  // namespace qvman01
