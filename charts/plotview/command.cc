/*
 * Cuts the fixed-position command record into typed fields. ParseCommand first bounds the record
 * by the given length, the record length and the zero byte, then takes each field through Field,
 * which tolerates a short record. Bad content never fails the parse: the field falls back to its
 * default.
 */
#include "charts/plotview/command.h"

#include <cstring>

#include "common/records/chart_command_record.h"
#include "platform/sys/text.h"

namespace plotview {
namespace {

namespace cc = qv::records::chart_command;

// Clips at the end: a 10-character record asked for 5 characters at offset 8 gives 2.
std::string Field(const std::string& rec, int offset, int width) {
  if (offset >= static_cast<int>(rec.size())) return "";
  return rec.substr(offset, width);
}

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Changes ASCII letters only; accented bytes pass through.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// "7,25" gives 7, then adds 2 tenths and 5 hundredths. Signs, points, a second comma, ",5" and
// "5," are refused, and `out` is then untouched.
bool ParseNumber(const std::string& field, double* out) {
  const std::string s = Trim(field);
  const std::size_t comma = s.find(',');
  const std::string whole = s.substr(0, comma);
  const std::string part = comma == std::string::npos ? "" : s.substr(comma + 1);
  if (!AllDigits(whole) || (comma != std::string::npos && !AllDigits(part))) return false;
  double v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  double scale = 0.1;
  for (char c : part) {
    v += (c - '0') * scale;
    scale /= 10;
  }
  *out = v;
  return true;
}

Command ParseCommand(const char* arg, int length) {
  Command c;
  if (arg == nullptr || length <= 0) return c;
  const int limit = length < qv::records::kChartCommandLength ? length
                                                               : qv::records::kChartCommandLength;
  const std::string rec(arg, strnlen(arg, limit));
  const std::string handle = Field(rec, cc::kHandle, cc::kHandleWidth);
  if (handle.size() == cc::kHandleWidth && AllDigits(handle)) {
    // Eight digits are at most 99999999, which fits 32 bits.
    c.handle = static_cast<std::uint32_t>(std::stoul(handle));
  }
  c.type = Lower(Trim(Field(rec, cc::kType, cc::kTypeWidth)));
  c.command = Lower(Trim(Field(rec, cc::kCommand, cc::kCommandWidth)));
  const std::string series = Field(rec, cc::kSeries, cc::kSeriesWidth);
  // "03" becomes index 2; "00" becomes -1, which the caller rejects.
  if (series.size() == 2 && AllDigits(series)) c.series = std::stoi(series) - 1;
  // Converted only after the cut, because offsets count the record's bytes and UTF-8 could shift
  // them.
  c.text = qv::sys::ToUtf8(Trim(Field(rec, cc::kText, cc::kTextWidth)));
  if (!ParseNumber(Field(rec, cc::kX, cc::kNumberWidth), &c.x)) c.x = 0;
  if (!ParseNumber(Field(rec, cc::kY, cc::kNumberWidth), &c.y)) c.y = 0;
  return c;
}

}  // namespace plotview
