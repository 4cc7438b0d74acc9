// A throw-away workstation for one services-posting test: the shared tree
// with the data tree of the data root "C:", today fixed at 15 March 2024
// 10:30:00; QVMAN10 with its screen definition and the payables stand-in
// QVMAN18 in C:\QV\PRG. A run loads QVMAN10 through the loader with a user
// and a value factor and answers its screens from a dialog script.
//
// The fleet laid out by PutFleet: the parts posting's vehicle ABC1234
// (garage 2, last posting 01032024, at 10000.0) with its three open
// operations (000100 twice, shares 500 and 300; 000200, 200) and their
// accounts; the services FREIO ("REVISAO DE FREIOS", hour type 001, 2.50
// standard hours), MOTOR ("REGULAGEM DE MOTOR", hour type 009, not on file);
// the hour type 001 at 40.00 an hour.
#pragma once

#include <string>
#include <vector>

#include "tests/parts_posting/posting_home.h"

namespace qvman10::testing {

inline constexpr char kServiceFile[] = "C:\\QV\\DTA\\QVMAN03.DTA";
inline constexpr char kHourTypeFile[] = "C:\\QV\\DTA\\QVMAN06.DTA";

std::string Service(std::string_view code, std::string_view description,
                    std::string_view hour_type, long long hours);
std::string HourType(std::string_view code, long long rate);

// A dialogue of QVMAN10 that posts FREIO in the own workshop `services`
// times for ABC1234 (one day off the road each, the reading 1050.0), and
// leaves.
std::string FreioServicesScript(int services);

class ServicesHome : public qvman08::testing::PostingHome {
 public:
  ServicesHome();
  void PutFleet() const;
  int Run(const std::string& script, const std::string& user = "JOAO",
          const std::string& factor = qvman08::testing::kFactorOne);
  std::vector<std::string> Messages() const;
};

}  // namespace qvman10::testing
