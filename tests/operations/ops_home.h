// A throw-away workstation for the vehicle operation tests, on the stock
// tests' home (its record, message, transcript and spool helpers): the data
// root "C:" named in C:\QV\PRG\QVMAN.INI, today fixed at 15 March 2024
// 10:30:00; QVMAN41 with its screen definition, the print program QVIMP and
// a recording stand-in for QVMAN81 in C:\QV\PRG. PutAccounts lays out
// accounts 000001 "FRETE NORTE", 000002 "FRETE SUL", 000003 "FRETE LESTE",
// 000004 "FRETE OESTE" (owners 000010 .. 000040).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/stock/stock_home.h"

namespace ops::testing {

using stock::testing::Pad;

inline constexpr char kPlate[] = "ABC1234  ";
inline constexpr char kAccountFile[] = "C:\\QV\\DTA\\QVMAN09.DTA";
inline constexpr char kOperationFile[] = "C:\\QV\\DTA\\QVMAN10.DTA";
inline constexpr char kFinancingFile[] = "C:\\QV\\DTA\\QVMAN17.DTA";
inline constexpr char kRateFile[] = "C:\\QV\\DTA\\QVMAN19.DTA";
inline constexpr char kTotalsFile[] = "C:\\QV\\DTA\\QVMAN23.DTA";
inline constexpr char kMovementFile[] = "C:\\QV\\DTA\\MN000002.DTA";

std::string Account(std::string_view code, std::string_view description,
                    std::string_view owner = "000010");
// An operation record: start and end YYYYMMDD, hours in tenths (3 digits).
std::string Operation(std::string_view plate, std::string_view code, std::string_view start,
                      std::string_view end, std::string_view hours,
                      std::string_view share = "0000", std::string_view note = "");

class OpsHome : public stock::testing::StockHome {
 public:
  OpsHome();
  void PutAccounts() const;
  std::vector<std::string> Operations() const;
  // Loads QVMAN41 with a 542-byte vehicle record of `plate` and answers its
  // screens from the script; with an empty script the process's front end
  // is left as the test set it (handlers).
  int Run41(const std::string& script, const std::string& plate = kPlate);
  // Replaces the recording stand-in by the real QVMAN81 and its definition.
  void InstallPosting() const;
  // Loads QVMAN81 with OperationPostingParameters; with an empty script the
  // process's front end is left as the test set it (handlers).
  int Run81(const std::string& script, const std::string& code = "000002",
            const std::string& start = "01032024", const std::string& plate = kPlate);
};

}  // namespace ops::testing
