/*
 * Builds fixed-width records as strings and runs the forecast on them in a temporary workstation.
 * Builders lay text and zero-filled numbers at byte offsets, so a test can still change single
 * fields with Set. A test stores its records with Put, calls Run, then reads the outcome through
 * Records, Failures and PrintedSpools.
 */
#include "tests/forecast/forecast_home.h"

#include <filesystem>

#include "common/records/item_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/paths.h"

namespace forecast::testing {

namespace rec = qv::records;
using qv::testing::Digits;

std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  // Also cuts: a text longer than n loses its tail, so it cannot spill into the next field.
  out.resize(n, ' ');
  return out;
}

// Overwrites v.size() bytes in place. A value running past the end would lengthen the record, and
// a start beyond the end throws.
void Set(std::string& r, int at, std::string_view v) { r.replace(at, v.size(), v); }

std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view description,
                    char garage) {
  std::string r(rec::kVehicleRecordLength, ' ');
  // Comes first, so the fields set below replace its defaults.
  rec::InitNewVehicle(r.data());
  Set(r, 0, Pad(plate, 9));
  Set(r, 9, Pad(fleet, 9));
  Set(r, 18, Pad(description, 20));
  Set(r, 38, "001");
  Set(r, 71, "002");
  Set(r, 104, "003");
  r[265] = garage;
  Set(r, 333, "000000");
  Set(r, 380, "01012024");
  Set(r, 388, Digits(100000, 8));
  Set(r, 396, "31012024");
  Set(r, 404, Digits(131000, 8));
  Set(r, 412, "0000");
  // 310,00 litres; with 13100,0 less 10000,0 = 3.100 km this gives 10 km per litre.
  Set(r, 416, Digits(31000, 8));
  Set(r, 522, "00000");
  Set(r, 527, "000000");
  Set(r, 533, "0100000");
  return r;
}

std::string Routine(std::string_view service, std::string_view sequence, char kind,
                    long long usage, long long days, std::string_view codes) {
  std::string r(113, '0');
  Set(r, 0, Pad(service, 20));
  Set(r, 20, sequence);
  Set(r, 22, Pad("ROTINA", 40));
  r[62] = kind;
  Set(r, 63, Digits(usage, 6));
  Set(r, 69, Digits(days, 6));
  // Three digits per slot, six slots: the default "001" fills the first and leaves the other five
  // at "000", the empty code.
  Set(r, 75, codes);
  Set(r, 93, std::string(20, ' '));
  return r;
}

std::string Service(std::string_view code, std::string_view description, std::string_view hour,
                    long long hours) {
  std::string r(117, ' ');
  Set(r, 0, Pad(code, 20));
  Set(r, 20, Pad(description, 50));
  Set(r, 71, hour);
  Set(r, 74, Digits(hours, 5));
  return r;
}

std::string HourType(std::string_view code, long long rate) {
  std::string r(64, ' ');
  Set(r, 0, code);
  Set(r, 33, Digits(rate, 11));
  return r;
}

std::string Relation(std::string_view service, std::string_view item, long long quantity) {
  return Pad(service, 20) + Pad(item, 20) + Digits(quantity, 10);
}

std::string Item(std::string_view code, std::string_view description, long long cost) {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  Set(r, 0, Pad(code, 20));
  Set(r, 30, Pad(description, 50));
  // Four decimals: 255000 is 25,5000.
  Set(r, 121, Digits(cost, 10));
  return r;
}

std::string Posting(std::string_view plate, std::string_view code, std::string_view date,
                    std::string_view sequence, char kind, long long reading) {
  std::string r(252, '0');
  Set(r, 0, Pad(plate, 9));
  Set(r, 9, Pad(code, 20));
  Set(r, 29, date);
  Set(r, 37, sequence);
  r[40] = kind;
  // Tenths: 155000 is 15.500,0.
  Set(r, 43, Digits(reading, 8));
  return r;
}

ForecastHome::ForecastHome() : TempWorkstation("forecast") {
  FixClock(kToday, "100000");
  for (const char* f : {"QVMAN13.so", "QVMAN13.qvf", "QVIMP.so"}) {
    // Skips a program file that has not been built instead of failing.
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / f)) Install(f);
  }
}

void ForecastHome::Put(const qv::rf::FileDescriptor& d, std::string_view path,
                       const std::vector<std::string>& records) const {
  // The file holds exactly these records afterwards.
  qv::testing::ReplaceRecords(d, path, records);
}

std::vector<std::string> ForecastHome::Records(const qv::rf::FileDescriptor& d,
                                               std::string_view path) const {
  return qv::testing::ReadRecords(d, path);
}

int ForecastHome::Run(const std::string& script, const std::string& factor) {
  UseScript(script);
  // The call takes a writable pointer, so it gets a copy and the caller's string stays unchanged.
  // Ten bytes are passed, so factor needs ten digits: "0000015000" is 1,5000.
  std::string f = factor;
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN13", {{f.data(), 10}});
}

std::vector<std::string> ForecastHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    // rfind from position 0 matches only at the start of the line.
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> ForecastHome::PrintedSpools() const {
  std::vector<std::string> out;
  for (const std::string& f : Files()) {
    // Spools keep the order in which Files() lists them.
    if (f.find("IMPRESSOS/QVIMP-") != std::string::npos) out.push_back(Read(f));
  }
  return out;
}

}  // namespace forecast::testing
