// A throw-away workstation for the operating accounts' tests: the people
// registers' workstation (tests/persons/people_home.h: data root "C:", today
// 15 March 2024, the audit recorder and the print program) with the account
// programs, their screen definitions and the account module stand-in
// installed, and the movement files of the accounts at hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/persons/people_home.h"

namespace qv::finance::testing {

using qv::people::testing::kAccountFile;
using qv::people::testing::kPersonFile;
using qv::people::testing::LockHolder;
using qv::people::testing::Person;

// The spool copies the print program keeps, in order.
inline constexpr char kFirstSpoolCopy[] = "C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP";

class AccountsHome : public qv::people::testing::PeopleHome {
 public:
  AccountsHome();

  // "C:\QV\DTA\MN<code>.DTA" and its host path relative to the root.
  static std::string MovementFile(std::string_view code6);
  static std::string NotesFile(std::string_view code6);  // C/QV/DTA/HC<code>.TXT

  std::vector<std::string> Movements(std::string_view code6) const;
  void PutMovements(std::string_view code6, const std::vector<std::string>& lines) const;
  bool HasMovementFile(std::string_view code6) const;
  // The codes the account module stand-in received, one a line.
  std::vector<std::string> AccountModuleCalls() const;
};

// A 62-byte account.
std::string Account(std::string_view code6, std::string_view description,
                    std::string_view owner6 = "000000", std::string_view rest = "");
// A 91-byte movement line.
std::string Movement(std::string_view date8, std::string_view entry4, long long cents, char type,
                     std::string_view document = "", std::string_view history = "",
                     std::string_view person6 = "000000", char mark = '0');

}  // namespace qv::finance::testing
