// A throw-away workstation for the history tests: the shared tree with the
// data root "C:", today fixed at 25 March 2024; QVMAN12 and QVMAN14 with
// their screen definitions and the print program QVIMP in C:\QV\PRG. A run
// loads the program through the loader with a value factor and answers its
// screens from a dialog script; the print program keeps each spool handed
// to it in C:\QV\TMP\IMPRESSOS.
//
// Records are built with the helpers below and laid out with Put.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"

namespace history::testing {

inline constexpr char kVehicleFile[] = "C:\\QV\\DTA\\QVMAN01.DTA";
inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kServiceFile[] = "C:\\QV\\DTA\\QVMAN03.DTA";
inline constexpr char kPostingFile[] = "C:\\QV\\DTA\\QVMAN05.DTA";
inline constexpr char kSpool[] = "C/QV/TMP/QVIMP.LSP";

std::string Pad(std::string_view s, std::size_t n);
std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view name);
std::string Item(std::string_view code, std::string_view name, char fuel_kind,
                 std::string_view similar = "");
std::string Service(std::string_view code, std::string_view name);

// A posting: `reading` in tenths, `quantity`, `unit_value` and `reference`
// in ten-thousandths; the unit value at 90, the reference unit value at 110.
struct PostingSpec {
  std::string plate, code, date, sequence = "01";
  char type = '1';
  char garage = '2';
  long long reading = 0, final_reading = 0;
  long long quantity = 10000, unit_value = 10000, reference = 10000;
  char warranty_kind = '0';
  std::string warranty = "00000000";
  std::string third_party = "", text = "";
};
std::string Posting(const PostingSpec& p);

// A line of the spool as the listing builds it: texts at their columns on
// 132 blanks, then its trailing blanks dropped.
std::string Line(const std::vector<std::pair<int, std::string>>& parts);

class HistoryHome : public qv::testing::TempWorkstation {
 public:
  HistoryHome();
  void Put(const qv::rf::FileDescriptor& d, std::string_view path,
           const std::vector<std::string>& records) const;
  // Runs QVMAN12 or QVMAN14 with the value factor; the program's return code.
  int Run(std::string_view program, const std::string& script,
          const std::string& factor = "0000010000");
  std::vector<std::string> Failures() const;
  std::vector<std::string> Messages(std::string_view program) const;
  // The copies the print program kept, in order.
  std::vector<std::string> Printed() const;
};

}  // namespace history::testing
