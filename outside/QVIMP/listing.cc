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

bool IsFeed(char c) { return c == '\r' || c == '\n' || c == '\f'; }

bool IsAscii(const std::string& s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

Listing ReadListing(std::string_view spool) {
  Listing listing;
  std::vector<std::vector<std::string>> pages(1);  // Windows-1252 while read
  // `pending`: what came since the last return, printed over `line` at the
  // next return or feed.
  std::string line, pending;
  auto settle = [&] {
    if (line.empty()) {
      line.swap(pending);
    } else {
      Overprint(&line, pending);
    }
    pending.clear();
  };
  auto end_line = [&] {
    settle();
    pages.back().push_back(std::move(line));
    line.clear();
  };
  std::size_t at = 0;
  while (at < spool.size()) {
    std::size_t end = at;
    while (end < spool.size() && !IsFeed(spool[end])) ++end;
    pending.append(spool.data() + at, end - at);
    if (end == spool.size()) break;
    switch (spool[end]) {
      case '\r':
        settle();
        break;
      case '\n':
        end_line();
        break;
      default:  // a form feed
        if (!line.empty() || !pending.empty()) end_line();
        pages.emplace_back();
        break;
    }
    at = end + 1;
  }
  if (!line.empty() || !pending.empty()) end_line();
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
  for (auto& page : pages) {
    for (std::size_t from = 0; from == 0 || from < page.size(); from += kMaxLinesPerPage) {
      std::vector<std::string> sheet;
      const std::size_t to = std::min(page.size(), from + kMaxLinesPerPage);
      sheet.reserve(to - from);
      for (std::size_t i = from; i < to; ++i) {
        // Plain ASCII is its own UTF-8.
        sheet.push_back(IsAscii(page[i]) ? std::move(page[i]) : qv::sys::ToUtf8(page[i]));
      }
      listing.pages.push_back(std::move(sheet));
    }
  }
  return listing;
}

}  // namespace qvimp
