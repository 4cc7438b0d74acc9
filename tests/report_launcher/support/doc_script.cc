/*
 * Loads a documentation page from the source tree and cuts out the text between its first script
 * fence and the next three backticks.
 */
#include "tests/report_launcher/support/doc_script.h"

#include <filesystem>

#include "tests/support/text_files.h"

namespace qv::doc_test {

std::string DocumentScript(const std::string& page) {
  const std::string text =
      testing::ReadHostFile(std::filesystem::path(QV_SOURCE_DIR) / "docs" / page);
  const std::string open = "```qvscript\n";
  const std::size_t at = text.find(open);
  if (at == std::string::npos) return "";
  const std::size_t from = at + open.size();
  const std::size_t end = text.find("```", from);
  // An unclosed block counts as none.
  return end == std::string::npos ? "" : text.substr(from, end - from);
}

}  // namespace qv::doc_test
