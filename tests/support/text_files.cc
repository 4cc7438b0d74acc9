/*
 * Reads and writes whole files in binary mode, so that CR and LF reach a test as they stand on
 * disk, and cuts the text that was read. PageScript builds on ReadHostFile, and LinesWithoutCr on
 * Lines.
 */
#include "tests/support/text_files.h"

#include <fstream>
#include <iterator>

namespace qv::testing {

std::string ReadHostFile(const std::filesystem::path& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::filesystem::path& host, std::string_view bytes) {
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PageScript(const std::filesystem::path& page_path) {
  const std::string page = ReadHostFile(page_path);
  const std::string open = "```qvscript\n";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  // Without a closing fence `to` is npos; the count stays larger than what is left, so substr
  // takes the rest of the page.
  const std::size_t to = page.find("```", from + open.size());
  return page.substr(from + open.size(), to - from - open.size());
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(at, end - at));
    // Stepping past the LF ends the loop after a final one: "a\n" gives one line, "a\n\nb" gives
    // "a", "" and "b".
    at = end + 1;
  }
  return out;
}

std::vector<std::string> LinesWithoutCr(std::string_view text) {
  std::vector<std::string> out = Lines(text);
  for (std::string& line : out) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return out;
}

}  // namespace qv::testing
