#include "common/ledger/ledger_path.h"

#include <string>

#include "common/data_paths.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::ledger {

std::string_view LedgerName(std::string_view item_code20) {
  if (item_code20.size() > 20) item_code20 = item_code20.substr(0, 20);
  const std::size_t blank = item_code20.find(' ');
  return blank == std::string_view::npos ? item_code20 : item_code20.substr(0, blank);
}

bool BuildLedgerPath(const char* root50, std::string_view item_code20, char* path100,
                     std::string* why) {
  const std::string_view name = LedgerName(item_code20);
  // The name check sees the name as it will stand in the path, so a code
  // that begins with a blank (an empty name) is refused too.
  if (!sys::CheckDataName(name, why)) {
    // An empty name would show nothing of the code in the message.
    if (name.empty() && why != nullptr) {
      *why = "Nome de arquivo inválido: " + sys::ToUtf8(sys::TrimRight(item_code20));
    }
    return false;
  }
  std::string suffix(kLedgerFolder);
  suffix.append(name).append(kLedgerExtension);
  common::BuildDataPaths(root50, path100, suffix);
  return true;
}

}  // namespace qv::ledger
