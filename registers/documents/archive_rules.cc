/*
 * Turns fixed-width fields that carry no terminator into strings for the other steps: the type and
 * source name for storing a document, the lines for printing, the mask for browsing. Nothing is
 * kept between calls.
 */
#include "registers/documents/archive_rules.h"

#include "common/records/document_record.h"

namespace qvmap17 {

namespace document = qv::records::document;

std::optional<std::string> DocumentType(std::string_view upper256) {
  const std::size_t dot = upper256.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string type;
  // The first dot decides, even one in a folder name: C:\A.B\X.TXT is refused at the backslash
  // after B, and X.TAR.GZ gives "TAR.".
  for (std::size_t i = dot + 1; i < upper256.size() && type.size() < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(upper256[i]);
    if (c == '"') break;
    if (c == '\\' || c == '/' || c < 32 || c == 127) return std::nullopt;
    type += static_cast<char>(c);
  }
  type.resize(4, ' ');
  return type;
}

std::string SourceFileName(std::string_view typed) {
  std::string name;
  bool quoted = false;
  for (char c : typed) {
    if (c == '\0') break;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && !quoted) break;
    name += c;
  }
  return name;
}

std::string SlashedDate(std::string_view d) {
  return std::string(d.substr(0, 2)) + "/" + std::string(d.substr(2, 2)) + "/" +
         std::string(d.substr(4, 4));
}

std::string DocumentListHeading() {
  std::string line(132, ' ');
  line.replace(1, 9, "DESCRICAO");
  line.replace(101, 4, "TIPO");
  line.replace(110, 7, "CRIACAO");
  line.replace(120, 8, "VALIDADE");
  return line;
}

std::string DocumentListLine(const char* d) {
  std::string line(132, ' ');
  // Each replace puts in as many characters as it takes out, so the later columns stay put and the
  // line stays 132 wide.
  line.replace(1, 100, d + document::kDescription.offset, 100);
  line.replace(102, 4, d + document::kType.offset, 4);
  line.replace(107, 10, SlashedDate({d + document::kCreated.offset, 8}));
  line.replace(118, 10, SlashedDate({d + document::kValidUntil.offset, 8}));
  return line;
}

std::string BrowseMask(std::string_view folder) {
  std::size_t end = folder.find_last_not_of(' ');
  std::string mask(folder.substr(0, end == std::string_view::npos ? 0 : end + 1));
  mask += "*.*";
  mask += '\0';
  mask.resize(256, ' ');
  return mask;
}

}  // namespace qvmap17
