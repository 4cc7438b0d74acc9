// A throw-away workstation for the forecast tests: the tree of the data root
// "C:", today fixed at 1 March 2024 10:00:00, QVMAN13 with its definition and
// the print program QVIMP in C:\QV\PRG; builders for the records the
// forecast reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace forecast::testing {

inline constexpr char kToday[] = "20240301";

std::string Pad(std::string_view s, std::size_t n);
void Set(std::string& r, int at, std::string_view v);

// A vehicle: plate, fleet number, description, garage; first usage reading
// 10000,0 on 01/01/2024, last reading date 31/01/2024 at 13100,0 (100 km a
// day over 31 days), 310 litres since the start (10 km per litre), table
// codes "001", "002", "003", diesel S10.
std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view description,
                    char garage = '1');
// A routine line: service, sequence, kind, reading interval (whole km|h),
// day interval, codes.
std::string Routine(std::string_view service, std::string_view sequence, char kind,
                    long long usage, long long days, std::string_view codes = "001");
std::string Service(std::string_view code, std::string_view description, std::string_view hour,
                    long long hours_hundredths);
std::string HourType(std::string_view code, long long rate_hundredths);
std::string Relation(std::string_view service, std::string_view item, long long quantity);
std::string Item(std::string_view code, std::string_view description, long long average_cost);
std::string Posting(std::string_view plate, std::string_view code, std::string_view date,
                    std::string_view sequence, char kind, long long reading);

class ForecastHome : public qv::testing::TempWorkstation {
 public:
  ForecastHome();
  void Put(const qv::rf::FileDescriptor& d, std::string_view path,
           const std::vector<std::string>& records) const;
  std::vector<std::string> Records(const qv::rf::FileDescriptor& d, std::string_view path) const;
  // Runs QVMAN13 from the script with the value factor; its return code.
  int Run(const std::string& script, const std::string& factor = "0000010000");
  // The lines of the transcript that record a failed expectation.
  std::vector<std::string> Failures() const;
  // The spools handed to QVIMP, oldest first.
  std::vector<std::string> PrintedSpools() const;
};

}  // namespace forecast::testing
