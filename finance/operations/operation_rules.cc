/*
 * Judges whether an operation may be stored for a vehicle, divides the open hours into shares and
 * lays out the text lines. All of it works on fixed-offset slices of the records and keeps no
 * state between calls, so the caller supplies the records and the reference date. A store runs one
 * limit check, then CheckPeriod, and after it took effect RecomputeShares over records read again.
 * An empty result means accepted; otherwise it is the refusal's text.
 */
#include "finance/operations/operation_rules.h"

#include <algorithm>
#include <cstring>

#include "common/records/vehicle_operation_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvman41 {

namespace op = qv::records::operation;

namespace {

// The view points into `r` and must not outlive it.
std::string_view Field(const std::string& r, int at, int width) {
  return std::string_view(r).substr(at, width);
}

// Hours in tenths; a byte other than a digit counts as 0, as in every
// digit field.
int Hours(const std::string& r) {
  int h = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = r[op::kHours + i];
    // "085" gives 85, that is 8,5 hours; " 85" gives the same.
    h = h * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return h;
}

bool Open(const std::string& r, std::string_view reference) {
  return qv::records::OperationOpenAt(r.data(), reference);
}

// A YYYYMMDD date as DD/MM/YYYY, at `out` (10 bytes).
void PutSlashDate(char* out, const char* yyyymmdd) {
  std::memcpy(out, yyyymmdd + 6, 2);
  out[2] = '/';
  std::memcpy(out + 3, yyyymmdd + 4, 2);
  out[5] = '/';
  std::memcpy(out + 6, yyyymmdd, 4);
}

std::string SlashDate(std::string_view yyyymmdd) {
  std::string out(10, ' ');
  // Eight bytes are read whatever the view's length, so a shorter date must not be passed.
  PutSlashDate(out.data(), yyyymmdd.data());
  return out;
}

const std::string kHoursExceeded = "Número horas excede limite";

}  // namespace

std::string ToKeyDate(std::string_view d) {
  return std::string(d.substr(4, 4)) + std::string(d.substr(2, 2)) + std::string(d.substr(0, 2));
}

std::string ToScreenDate(std::string_view d) {
  return std::string(d.substr(6, 2)) + std::string(d.substr(4, 2)) + std::string(d.substr(0, 4));
}

std::string CheckNewOperation(const Operations& vehicle, std::string_view code6,
                              std::string_view reference, int hours) {
  int count = 0;
  int sum = 0;
  for (const std::string& r : vehicle) {
    if (!Open(r, reference)) continue;
    // Returning inside the loop lets the duplicate win over both limits, however many records are
    // open.
    if (Field(r, op::kCode, op::kCodeWidth) == code6) return "Existe cadastro no mesmo dia";
    ++count;
    sum += Hours(r);
  }
  // `count` leaves out the new operation: two open ones admit a third, three refuse it.
  if (count > 2) return "Número operações excede limite";
  // Exactly 240 passes: with 180 open, 60 more is accepted and 61 refused.
  if (hours + sum > 240) return kHoursExceeded;
  return {};
}

std::string CheckChangedOperation(const Operations& vehicle, std::string_view code6,
                                  std::string_view reference, int hours) {
  int sum = 0;
  for (const std::string& r : vehicle) {
    // Skipping the operation's own record keeps its old hours from counting beside the new ones:
    // 140 elsewhere and a change from 80 to 100 gives 240, accepted.
    if (Field(r, op::kCode, op::kCodeWidth) == code6 || !Open(r, reference)) continue;
    sum += Hours(r);
  }
  return hours + sum > 240 ? kHoursExceeded : std::string();
}

std::string CheckPeriod(std::string_view start8, std::string_view end8) {
  // Year-first digits compare as text in date order; equal dates pass.
  if (end8 != "00000000" && end8 < start8) return "Datas inválidas";
  return {};
}

std::vector<int> RecomputeShares(Operations& vehicle, std::string_view reference) {
  // The sum must be complete before the first share is written, since each share divides by it.
  long sum = 0;
  for (const std::string& r : vehicle) {
    if (Open(r, reference)) sum += Hours(r);
  }
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(vehicle.size()); ++i) {
    std::string& r = vehicle[i];
    if (!Open(r, reference)) continue;
    if (sum != 0) {
      // Three records of 80 get 333 each, so shares may total under 1000; a sole open record with
      // hours gets 1000.
      qv::sys::StoreLast(r.data() + op::kShare, op::kShareWidth,
                         qv::sys::Wide(Hours(r) * 1000L / sum));
    }
    changed.push_back(i);
  }
  return changed;
}

std::string OpenOperationLine(std::string_view code6, std::string_view start8,
                              std::string_view description30) {
  std::string line = std::string(code6) + "  " + SlashDate(start8) + "  " +
                     std::string(description30);
  // The parts fill 50 columns with a 30-byte description; the rest is padding.
  line.resize(60, ' ');
  return line;
}

std::string ListingHeading() {
  std::string line(132, ' ');
  line.replace(0, 16, "Codigo  Operacao");
  line.replace(41, 7, "Veiculo");
  const std::string rest = "  Data inicio  Data final Horas Nota";
  line.replace(48, rest.size(), rest);
  return line;
}

void PutListingDetail(char* line, const char* r, std::string_view description30) {
  // The code with its leading zeros blanked down to the units digit.
  std::memcpy(line, r + op::kCode, op::kCodeWidth);
  // Stopping before the sixth digit leaves "000000" showing one 0.
  for (int i = 0; i < 5 && line[i] == '0'; ++i) line[i] = ' ';
  std::memcpy(line + 8, description30.data(), std::min<std::size_t>(description30.size(), 30));
  std::memcpy(line + 41, r + op::kPlate, 9);
  PutSlashDate(line + 51, r + op::kStartDate);
  PutSlashDate(line + 63, r + op::kEndDate);
  // Only the tens digit is blanked: "005" prints as " 0,5".
  line[75] = r[op::kHours] == '0' ? ' ' : r[op::kHours];
  line[76] = r[op::kHours + 1];
  line[77] = ',';
  line[78] = r[op::kHours + 2];
  std::memcpy(line + 80, r + op::kNote, 20);
}

std::string ListingDetail(const char* r, std::string_view description30) {
  std::string line(kListingWidth, ' ');
  PutListingDetail(line.data(), r, description30);
  return line;
}

}  // namespace qvman41
