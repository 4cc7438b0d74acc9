// A spool file as pages of lines, the way a printer would lay it out. The
// spool holds Windows-1252 lines, each followed by a carriage return and
// either n line feeds (the line, then n - 1 empty lines) or a form feed (the
// last line of its page). A carriage return not followed by a feed returns to
// the start of the line: what comes next is printed over it, as on paper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvimp {

struct Listing {
  int columns = 80;                            // 80, or 132 for wider lines
  std::vector<std::vector<std::string>> pages;  // lines as UTF-8
};

// A page that runs longer than this without a form feed is continued on the
// next sheet.
inline constexpr int kMaxLinesPerPage = 80;

Listing ReadListing(std::string_view spool);

}  // namespace qvimp
