/*
 * Turns one vehicle's fuel postings into the fields rewritten in its record, and words the closing
 * notice about locked vehicles. Postings go one at a time, in date order, into a fresh FuelPeriod,
 * which is then applied to the record in memory; no file is touched here.
 */
#include "registers/vehicles/batch_rules.h"

#include <cstring>

#include "common/records/vehicle_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "registers/vehicles/digit_fields.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::sys::ReadDigits;
using qv::sys::Wide;

// YYYYMMDD to DDMMYYYY.
void PutDdmmyyyy(char* field, const char* yyyymmdd) {
  std::memcpy(field, yyyymmdd + 6, 2);
  std::memcpy(field + 2, yyyymmdd + 4, 2);
  std::memcpy(field + 4, yyyymmdd, 4);
}

}  // namespace

// The zeros matter: AddFuelPosting takes a first reading of zeros to mean that the period is not
// open yet.
FuelPeriod::FuelPeriod() {
  for (char* f : {first_reading, last_reading, first_date, last_date}) std::memset(f, '0', 8);
}

void AddFuelPosting(FuelPeriod& period, const char* date8, const char* reading8,
                    const char* quantity10) {
  period.any = true;
  // Readings 00001000 and 00001500 give those as first and last, and only the second posting's
  // quantity is added.
  if (std::memcmp(period.first_reading, "00000000", 8) == 0) {
    std::memcpy(period.first_reading, reading8, 8);
    std::memcpy(period.first_date, date8, 8);
  } else {
    std::memcpy(period.last_reading, reading8, 8);
    period.quantity = (period.quantity + ReadDigits(quantity10, 10)) % Wide::Pow10(10);
    std::memcpy(period.last_date, date8, 8);
  }
}

void ApplyFuelPeriod(char* v, const FuelPeriod& period, const char* tolerance2) {
  if (period.any) {
    if (!AllDigits(v + vf::kKmhOffset.offset, vf::kKmhOffset.width)) {
      std::memset(v + vf::kKmhOffset.offset, '0', vf::kKmhOffset.width);
    }
    std::memcpy(v + vf::kCurrentReading.offset, period.last_reading, 8);
    std::memcpy(v + vf::kInitialReading.offset, period.first_reading, 8);
    const Wide fuel = period.quantity / 100;
    qv::sys::StoreLast(v + vf::kFuelQuantity.offset, 8, fuel);
    PutDdmmyyyy(v + vf::kInitialReadingDate.offset, period.first_date);
    PutDdmmyyyy(v + vf::kCurrentReadingDate.offset, period.last_date);
    // A single posting leaves the quantity at zero, so this test avoids a division by zero and the
    // old rate stays.
    if (!fuel.zero()) {
      const Wide distance = ReadDigits(period.last_reading, 8) +
                            ReadDigits(v + vf::kKmhOffset.offset, 6) -
                            ReadDigits(period.first_reading, 8);
      qv::sys::StoreLast(v + vf::kConsumptionRate.offset, 4, distance * 100 / fuel);
    }
  }
  std::memcpy(v + vf::kConsumptionTolerance.offset, tolerance2, 2);
}

std::string PassedOverText(const std::vector<std::string>& plates, int width) {
  if (plates.empty()) return {};
  std::string text = qv::sys::FromUtf8("Registro bloqueado: ");
  bool first = true;
  for (const std::string& plate : plates) {
    const std::string next = (first ? "" : ", ") + std::string(qv::sys::TrimRight(plate));
    // Width is counted before the UTF-8 conversion, while each character is one byte. The prefix
    // takes 20, so with 7-character plates a width of 40 holds two (27, then 36; a third needs
    // 45). The first plate that does not fit ends the list.
    if (text.size() + next.size() > static_cast<std::size_t>(width)) break;
    text += next;
    first = false;
  }
  return qv::sys::ToUtf8(text);
}

}  // namespace qvman01
