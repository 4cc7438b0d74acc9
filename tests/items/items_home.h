// A throw-away workstation for one items test: the shared tree with the data
// tree of the data root "C:" (C:\QV\PRG, C:\QV\TMP, C:\QV\DTA, C:\QV\RAZ),
// every QV_ setting put aside, today fixed at 15 March 2024 10:30:00, the
// forms run-time reset. Everything goes at the end.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qv::items::testing {

inline constexpr char kToday[] = "20240315";

class ItemsHome : public qv::testing::TempWorkstation {
 public:
  ItemsHome();
};

// A 655-byte new item record with the code, description, similar code and
// EAN given (Windows-1252 text from UTF-8; the EAN as 13 digits).
std::string NewItem(std::string_view code, std::string_view description,
                    std::string_view similar = "", std::string_view ean = "0000000000000");

}  // namespace qv::items::testing
