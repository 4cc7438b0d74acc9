// The word rules shared by screen definitions and dialog scripts: a line is
// split at blanks and tabs; a word in double quotes keeps its blanks and takes
// \" for a quote, \\ for a backslash and \xNN for any byte; a "#" that starts
// a word (outside quotes) starts a comment running to the end of the line.
// Lines may end with CRLF; a UTF-8 byte-order mark at the start of a file is
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::forms {

struct Token {
  std::string text;
  bool quoted = false;
};

struct TokenLine {
  int number = 0;  // 1-based line number in the file
  std::vector<Token> tokens;
};

// Splits a whole file into its non-empty lines. On a malformed line (an
// unterminated quote or an unknown escape) returns false with `why` naming it.
bool TokenizeLines(std::string_view text, std::vector<TokenLine>* lines, std::string* why);

// The form a value takes in a transcript or a message: in double quotes, with
// \" \\ and \xNN for control characters.
std::string Quote(std::string_view utf8);

}  // namespace qv::forms
