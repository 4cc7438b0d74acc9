// The 400-byte control block that every program hands to the forms run-time
// with its data block. Binary fields are unsigned, most significant byte
// first. The program clears the block before its first call and sets the
// versions, the control value, the procedure name and the definition name;
// the run-time writes the error code and keeps its session number in bytes
// 8-11, which programs clear once and never touch again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::forms {

inline constexpr int kControlBlockLength = 400;

// Binary fields.
inline constexpr int kDataVersionAt = 0;
inline constexpr int kDataVersionLength = 4;
inline constexpr int kControlVersionAt = 4;
inline constexpr int kControlVersionLength = 1;
inline constexpr int kErrorCodeAt = 6;
inline constexpr int kErrorCodeLength = 2;
inline constexpr int kSessionAt = 8;          // the run-time's own
inline constexpr int kSessionLength = 4;

// Character fields. The three reserved ones carry nothing either side reads;
// programs blank them with the rest before the first call.
inline constexpr int kReservedTextAt = 20;
inline constexpr int kReservedTextLength = 64;
inline constexpr int kTextBeforeControlValueAt = 90;
inline constexpr int kTextBeforeControlValueLength = 6;
inline constexpr int kControlValueAt = 96;    // "N", "S" or "C"
inline constexpr int kProcedureAt = 100;
inline constexpr int kProcedureLength = 32;
inline constexpr int kTextBeforeDefinitionAt = 134;
inline constexpr int kTextBeforeDefinitionLength = 8;
inline constexpr int kDefinitionAt = 144;
inline constexpr int kDefinitionLength = 256;

inline constexpr std::uint8_t kControlBlockVersion = 2;

// Unsigned binary field of 1 to 4 bytes, most significant byte first.
std::uint32_t GetBinary(const char* block, int offset, int length);
void PutBinary(char* block, int offset, int length, std::uint32_t value);

// The procedure name and the definition name without their trailing blanks
// (and cut at a zero byte, should a program leave one).
std::string ProcedureName(const char* control);
std::string DefinitionName(const char* control);

}  // namespace qv::forms
