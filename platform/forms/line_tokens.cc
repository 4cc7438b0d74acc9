/*
 * Turns text into numbered lines of words, and writes values back in the same quoted form.
 * TokenizeLines cuts the text at newlines and hands each line to TokenizeLine, whose first
 * malformed word ends the whole parse. A word written by Quote is read back by TokenizeLine as the
 * same bytes, so the escapes of the two must change together.
 */
#include "platform/forms/line_tokens.h"

#include <cstdio>

namespace qv::forms {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool TokenizeLine(std::string_view line, int number, TokenLine* out, std::string* why) {
  out->number = number;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // Looked at only where a word would start, so the # in a#b stays part of the word.
    if (line[i] == '#') break;
    Token tok;
    if (line[i] == '"') {
      // An empty pair of quotes still yields a token, with empty text and this flag set.
      tok.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            tok.text += line[i++];
            continue;
          }
          // \xNN, the form a transcript gives a control character, so that a
          // value copied from a transcript reads back as the same bytes.
          int value = 0;
          if (i + 2 < line.size() && line[i] == 'x' && HexDigit(line[i + 1]) >= 0 &&
              HexDigit(line[i + 2]) >= 0) {
            // For \x41 this is 4 * 16 + 1 = 65, the letter A; i then skips the x and both digits.
            value = HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]);
            tok.text += static_cast<char>(value);
            i += 3;
            continue;
          }
          *why = "line " + std::to_string(number) + ": unknown escape in a quoted word";
          return false;
        }
        tok.text += c;
      }
      if (!closed) {
        *why = "line " + std::to_string(number) + ": unterminated quote";
        return false;
      }
      if (i < line.size() && !IsBlank(line[i])) {
        *why = "line " + std::to_string(number) + ": a quoted word must end at a blank";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) tok.text += line[i++];
    }
    out->tokens.push_back(std::move(tok));
  }
  return true;
}

}  // namespace

bool TokenizeLines(std::string_view text, std::vector<TokenLine>* lines, std::string* why) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and comment lines count too, although they are not returned, so the numbers match the
    // file.
    ++number;
    TokenLine tl;
    if (!TokenizeLine(line, number, &tl, why)) return false;
    if (!tl.tokens.empty()) lines->push_back(std::move(tl));
    start = end + 1;
  }
  return true;
}

std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace qv::forms
