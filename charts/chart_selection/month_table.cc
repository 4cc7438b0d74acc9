/*
 * Holds the arithmetic shared by the accumulation and the chart labels: sums of fixed width and
 * the year of each calendar month.
 */
#include "charts/chart_selection/month_table.h"

namespace qvman20 {
namespace {

std::int64_t Pow10(int digits) {
  std::int64_t p = 1;
  for (int i = 0; i < digits; ++i) p *= 10;
  return p;
}

int Number(std::string_view digits) {
  int n = 0;
  // A character that is not a digit counts as 0 but keeps its place.
  for (char c : digits) n = n * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return n;
}

}  // namespace

void Add(std::int64_t& column, std::int64_t value, int digits) {
  // In a 4-digit column 9999 + 3 leaves 2.
  column = (column + value) % Pow10(digits);
}

Today Today::FromYyyymmdd(std::string_view yyyymmdd) {
  Today t;
  // Too short a date leaves day, month and year at 0.
  if (yyyymmdd.size() < 8) return t;
  t.year = Number(yyyymmdd.substr(0, 4));
  t.month = Number(yyyymmdd.substr(4, 2));
  t.day = Number(yyyymmdd.substr(6, 2));
  return t;
}

int YearOfMonth(int m, const Today& today) {
  return m <= today.month ? today.year : today.year - 1;
}

}  // namespace qvman20
