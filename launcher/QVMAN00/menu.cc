/*
 * Runs the main menu: each option character is tied to a step, and the dispatch loop picks the
 * step to run. A letter leads to a module, which is called only if the screen block holds the
 * user's right to it. The table says which fields of the main state that module receives. Since a
 * module can change the user field, the name is published again through SetSignedOnUser after a
 * call.
 */
#include "launcher/QVMAN00/menu.h"

#include <string>
#include <vector>

#include "common/dialog/dispatch.h"
#include "common/module_launch/module_launch.h"
#include "launcher/QVMAN00/screen_calls.h"
#include "launcher/QVMAN00/session_guard.h"
#include "launcher/QVMAN00/sign_on.h"
#include "platform/loader/loader.h"

namespace qvman00 {
namespace {

enum class Items { kNone, kUser, kUserFactor, kFactor };

// The position in the table gives the letter, not the number in the name: "P" is entry 16 but
// names QVMAN20, and "Q" and "R" name QVMAN16 and QVMAN17.
struct ModuleEntry {
  const char* name;  // 17 characters, "C:\QV\PRG\" and the library
  Items items;
};

// Entry 0 names the main program's own screen definition; entries 1 to 18
// the libraries of letters "A" to "R".
constexpr ModuleEntry kModuleTable[19] = {
    {"C:\\QV\\PRG\\QVMAN00", Items::kNone},      {"C:\\QV\\PRG\\QVMAN01", Items::kUserFactor},
    {"C:\\QV\\PRG\\QVMAN02", Items::kUser},      {"C:\\QV\\PRG\\QVMAN03", Items::kUser},
    {"C:\\QV\\PRG\\QVMAN04", Items::kUser},      {"C:\\QV\\PRG\\QVMAN05", Items::kUserFactor},
    {"C:\\QV\\PRG\\QVMAN06", Items::kUserFactor}, {"C:\\QV\\PRG\\QVMAN07", Items::kUser},
    {"C:\\QV\\PRG\\QVMAN08", Items::kUserFactor}, {"C:\\QV\\PRG\\QVMAN09", Items::kUser},
    {"C:\\QV\\PRG\\QVMAN10", Items::kUserFactor}, {"C:\\QV\\PRG\\QVMAN11", Items::kUser},
    {"C:\\QV\\PRG\\QVMAN12", Items::kFactor},    {"C:\\QV\\PRG\\QVMAN13", Items::kFactor},
    {"C:\\QV\\PRG\\QVMAN14", Items::kFactor},    {"C:\\QV\\PRG\\QVMAN15", Items::kNone},
    {"C:\\QV\\PRG\\QVMAN20", Items::kNone},      {"C:\\QV\\PRG\\QVMAN16", Items::kNone},
    {"C:\\QV\\PRG\\QVMAN17", Items::kNone},
};
// Must equal the table's last index, as each letter's number is used to index it unchecked.
constexpr int kLetterCount = 18;
constexpr int kAdminLetter = 18;  // "R"

// The items point into the main state and not at copies. Where both are passed, the user comes
// before the factor.
std::vector<qv::loader::Item> ItemsOf(MainState& s, Items items) {
  qv::loader::Item user{s.signed_on_user, sizeof s.signed_on_user};
  qv::loader::Item factor{s.value_factor, sizeof s.value_factor};
  switch (items) {
    case Items::kUser:
      return {user};
    case Items::kUserFactor:
      return {user, factor};
    case Items::kFactor:
      return {factor};
    case Items::kNone:
      break;
  }
  return {};
}

// Rights are one byte a letter, so "A" (1) reads the first and "Q" (17) the seventeenth; "R" has a
// separate byte. Entry 0 has no right and must not be asked for.
bool HasRight(const MainState& s, int k) {
  if (k == kAdminLetter) return s.screen[screen::kAdmin] == '1';
  return s.screen[screen::kRights + k - 1] == '1';
}

}  // namespace

void RunModuleOption(MainState& s, int k) {
  const ModuleEntry& entry = kModuleTable[k];
  if (!HasRight(s, k)) {
    ShowError(s, "Usuário não autorizado");
    // The message text stays: the menu shows it again with kind "1".
    ShowMain(s);
    return;
  }
  const qv::common::MenuScreen menu{s.dialog, screen::kKind, [&s] { Call(s, "SHOW-GERAL"); }};
  // The items are passed by reference: whatever a module left in the user
  // item is the signed-on user from now on.
  qv::common::CheckModuleAndCall(menu, entry.name, ItemsOf(s, entry.items), s.return_code,
                                 [&s] { SetSignedOnUser(s, s.signed_on_user); });
}

void RunMenuLoop(MainState& s) {
  std::vector<qv::dialog::DispatchStep> steps;
  steps.push_back({'0', [&] { SignOn(s); }});
  for (int k = 1; k <= kLetterCount; ++k) {
    // The number is captured by value because the step runs after this loop has ended; 1 gives "A"
    // and 18 gives "R".
    steps.push_back({static_cast<char>('A' + k - 1), [&s, k] { RunModuleOption(s, k); }});
  }
  steps.push_back({'8', [&] { SignOff(s); }});
  steps.push_back({'9', [&] { ChangePassword(s); }});
  qv::dialog::DispatchLoop(s.dialog, steps, [&] { ShowMain(s); });
}

}  // namespace qvman00
