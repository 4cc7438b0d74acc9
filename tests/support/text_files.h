// Whole host files and their lines, for tests that compare what a program
// wrote byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::testing {

// The bytes of a host file ("" when it cannot be read).
std::string ReadHostFile(const std::filesystem::path& host);

// Writes a host file with exactly these bytes, creating its folders.
void WriteHostFile(const std::filesystem::path& host, std::string_view bytes);

// The worked script of a program's page: the text of its first ```qvscript
// block ("" when the page has none).
std::string PageScript(const std::filesystem::path& page);

// The lines of a text, split at each LF; a CR before the LF stays, and a last
// line without an LF counts.
std::vector<std::string> Lines(std::string_view text);
// The same, each line without the CR of a CRLF end.
std::vector<std::string> LinesWithoutCr(std::string_view text);

}  // namespace qv::testing
