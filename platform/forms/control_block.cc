/*
 * Moves values between the control block's raw bytes and C++ types, in place. Offsets and lengths
 * are not checked, so callers must keep them inside the block.
 */
#include "platform/forms/control_block.h"

#include "platform/sys/fields.h"

namespace qv::forms {
namespace {

std::string TextField(const char* control, int offset, int length) {
  std::string_view v(control + offset, length);
  const std::size_t zero = v.find('\0');
  if (zero != std::string_view::npos) v = v.substr(0, zero);
  return std::string(qv::sys::TrimRight(v));
}

}  // namespace

// Bytes 01 02 at length 2 give 1 * 256 + 2 = 258. The unsigned cast keeps a byte of 0x80 or more
// from sign-extending.
std::uint32_t GetBinary(const char* block, int offset, int length) {
  std::uint32_t v = 0;
  for (int i = 0; i < length; ++i) v = (v << 8) | static_cast<unsigned char>(block[offset + i]);
  return v;
}

// Fills from the last byte back, so a value too big for the field loses its high bytes.
void PutBinary(char* block, int offset, int length, std::uint32_t value) {
  for (int i = length - 1; i >= 0; --i) {
    block[offset + i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}

std::string ProcedureName(const char* control) {
  return TextField(control, kProcedureAt, kProcedureLength);
}

std::string DefinitionName(const char* control) {
  return TextField(control, kDefinitionAt, kDefinitionLength);
}

}  // namespace qv::forms
