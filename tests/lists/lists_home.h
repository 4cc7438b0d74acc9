// A throw-away workstation for the lists module's tests: the shared tree
// with the data root "C:", today fixed at 25 March 2024, QVMAN15 with its
// screen definition and the print program QVIMP in C:\QV\PRG. A run loads
// the module through the loader and answers its screens from a dialog
// script; the print program keeps each spool handed to it in
// C:\QV\TMP\IMPRESSOS.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"

namespace lists::testing {

inline constexpr char kVehicleFile[] = "C:\\QV\\DTA\\QVMAN01.DTA";
inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kServiceFile[] = "C:\\QV\\DTA\\QVMAN03.DTA";
inline constexpr char kPostingFile[] = "C:\\QV\\DTA\\QVMAN05.DTA";
inline constexpr char kHourFile[] = "C:\\QV\\DTA\\QVMAN06.DTA";
inline constexpr char kAccountFile[] = "C:\\QV\\DTA\\QVMAN09.DTA";
inline constexpr char kOperationFile[] = "C:\\QV\\DTA\\QVMAN10.DTA";
inline constexpr char kVehicleEntryFile[] = "C:\\QV\\DTA\\QVMAN11.DTA";
inline constexpr char kPersonFile[] = "C:\\QV\\DTA\\QVMAN12.DTA";
inline constexpr char kGroupEntryFile[] = "C:\\QV\\DTA\\QVMAN16.DTA";

std::string Pad(std::string_view s, std::size_t n);
// A vehicle of garage "1", fuel DIESEL S10, type "1": the selection of
// SelectAll() takes it.
std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view name);
std::string Item(std::string_view code, std::string_view name, char kind);
std::string Service(std::string_view code, std::string_view name, std::string_view hour_type,
                    std::string_view hours);
std::string HourType(std::string_view code, std::string_view name, long long rate_cents);

struct PostingSpec {
  std::string plate, code, date, sequence = "01";
  char type = '1';
  char garage = '1';
  long long reading = 0, quantity = 10000, unit_value = 0, unit_cost = 10000;
};
std::string Posting(const PostingSpec& p);

// A line of `width` blanks with texts at their columns, trailing blanks
// dropped.
std::string Line(const std::vector<std::pair<int, std::string>>& parts, int width = 132);

// Script lines at "INICIA" that tick every garage, fuel and type.
std::string SelectAll();

class ListsHome : public qv::testing::TempWorkstation {
 public:
  ListsHome();
  void Put(const qv::rf::FileDescriptor& d, std::string_view path,
           const std::vector<std::string>& records) const;
  int Run(const std::string& script);
  std::vector<std::string> Failures() const;
  std::vector<std::string> Messages() const;
  std::vector<std::string> Printed() const;
  void ClearPrinted() const;
};

}  // namespace lists::testing
