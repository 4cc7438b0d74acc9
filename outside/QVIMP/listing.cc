#include "outside/QVIMP/listing.h"

#include <algorithm>

#include "platform/sys/text.h"

namespace qvimp {
namespace {

// Text printed over a line from its first column: where the new text has a
// blank, the old character shows through.
void Overprint(std::string* line, std::string_view text) {
  if (line->size() < text.size()) line->resize(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') (*line)[i] = text[i];
  }
}

}  // namespace

Listing ReadListing(std::string_view spool) {
  Listing listing;
  std::vector<std::vector<std::string>> pages(1);  // Windows-1252 while read
  std::string line, pending;
  bool touched = false;  // the current line holds something, or was fed
  auto end_line = [&] {
    Overprint(&line, pending);
    pending.clear();
    pages.back().push_back(line);
    line.clear();
    touched = false;
  };
  for (const char c : spool) {
    switch (c) {
      case '\r':
        Overprint(&line, pending);
        pending.clear();
        break;
      case '\n':
        end_line();
        break;
      case '\f':
        if (touched || !pending.empty() || !line.empty()) end_line();
        pages.emplace_back();
        break;
      default:
        pending += c;
        touched = true;
        break;
    }
  }
  if (touched || !line.empty()) end_line();
  // A form feed that ends the spool ends its last page; it starts none.
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();

  std::size_t widest = 0;
  for (auto& page : pages) {
    // Empty lines below the last printed one fill nothing.
    while (!page.empty() && page.back().find_first_not_of(' ') == std::string::npos) {
      page.pop_back();
    }
    for (const std::string& l : page) widest = std::max(widest, l.size());
  }
  listing.columns = widest <= 80 ? 80 : std::max<int>(132, static_cast<int>(widest));
  for (const auto& page : pages) {
    for (std::size_t at = 0; at == 0 || at < page.size(); at += kMaxLinesPerPage) {
      std::vector<std::string> sheet;
      for (std::size_t i = at; i < std::min(page.size(), at + kMaxLinesPerPage); ++i) {
        sheet.push_back(qv::sys::ToUtf8(page[i]));
      }
      listing.pages.push_back(std::move(sheet));
    }
  }
  return listing;
}

}  // namespace qvimp
