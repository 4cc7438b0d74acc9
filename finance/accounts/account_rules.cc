/*
 * Checks and edits account codes and descriptions as plain text, and derives the notes path and
 * editor from them and the workstation's settings.
 */
#include "finance/accounts/account_rules.h"

#include "common/data_paths.h"
#include "platform/sys/env.h"

namespace qvmap21 {

bool IsAccountCode(std::string_view code6) {
  if (code6.size() != 6) return false;
  for (char c : code6) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool DescriptionQualifies(std::string_view description30, std::string_view search30) {
  for (std::size_t i = 0; i < description30.size() && i < search30.size(); ++i) {
    const auto d = static_cast<unsigned char>(description30[i]);
    const auto s = static_cast<unsigned char>(search30[i]);
    // The first differing byte decides: "CASA" passes for "CAR" because S sorts after R.
    if (d != s) return d > s;
  }
  return true;
}

std::string EditedAccountCode(std::string_view code6) {
  std::string out(code6);
  // Stopping one short of the end turns "000000" into five blanks and "0".
  for (std::size_t i = 0; i + 1 < out.size() && out[i] == '0'; ++i) out[i] = ' ';
  return out;
}

bool BuildNotesPath(const char* root50, std::string_view code6, char* path100) {
  // With digits only, the code cannot bring a separator or blank into the file name.
  if (!IsAccountCode(code6)) return false;
  qv::common::BuildDataPaths(root50, path100, "\\QV\\DTA\\HC" + std::string(code6) + ".TXT");
  return true;
}

std::string NotesEditor() {
  const std::optional<std::string> set = qv::sys::Setting("QV_NOTES_EDITOR");
  return set && !set->empty() ? *set : std::string("editor");
}

}  // namespace qvmap21
