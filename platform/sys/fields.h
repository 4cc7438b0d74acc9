// Field access on fixed-layout records and blocks: every record is a byte
// array of its exact length, and fields are read and written by offset and
// length through these helpers, never through structs.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace qv::sys {

// Copies `value` (Windows-1252 bytes) into the field, cut to the width and
// blank-filled.
inline void PutBytes(char* rec, int offset, int width, std::string_view value) {
  const std::size_t n = value.size() < static_cast<std::size_t>(width) ? value.size() : width;
  std::memcpy(rec + offset, value.data(), n);
  std::memset(rec + offset + n, ' ', width - n);
}

inline std::string_view GetBytes(const char* rec, int offset, int width) {
  return std::string_view(rec + offset, width);
}

inline void FillBlanks(char* rec, int offset, int width) { std::memset(rec + offset, ' ', width); }

inline bool FieldEquals(const char* rec, int offset, int width, std::string_view value) {
  return value.size() == static_cast<std::size_t>(width) &&
         std::memcmp(rec + offset, value.data(), width) == 0;
}

// The field without its trailing blanks.
inline std::string_view TrimRight(std::string_view v) {
  std::size_t n = v.size();
  while (n > 0 && v[n - 1] == ' ') --n;
  return v.substr(0, n);
}

}  // namespace qv::sys
