// The worked scripts of docs/menu-users.md and docs/report-users.md run as
// written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/support/launcher_home.h"
#include "tests/report_launcher/support/doc_script.h"
#include "tests/user_registers/register_home.h"

namespace {

using namespace qv::register_test;
using qv::launcher_test::kUnset;
using qv::launcher_test::StoredPassword;

TEST(UserRegistersDocs, WorkedScriptsRun) {
  {
    RegisterHome home;
    // ADMIN goes on file before the run, and the expected list below opens with these same bytes,
    // so the worked script may add JOAO but must leave the existing record as it is.
    const std::string admin = UserRecord("ADMIN", kUnset, std::string(17, '1'));
    home.PutUser(kQvman17, admin);
    home.RunRegister(kQvman17, qv::doc_test::DocumentScript("menu-users.md"));
    EXPECT_THAT(home.Failures(), ::testing::IsEmpty());
    // JOAO's rights are 5 ones and 12 zeros, 17 in all, the width of a QVMAN17 record.
    EXPECT_EQ(home.Users(kQvman17),
              (std::vector{admin, UserRecord("JOAO", StoredPassword("JOAO", "1357"),
                                             "11111000000000000")}));
  }
  {
    RegisterHome home;
    home.RunRegister(kQvmap25, qv::doc_test::DocumentScript("report-users.md"));
    EXPECT_THAT(home.Failures(), ::testing::IsEmpty());
    // Right 21 sits at index 20, after the first 20 characters: OPERADOR ends with '0' there and
    // SUPERVISOR, a protected account, with '1'.
    EXPECT_EQ(home.Users(kQvmap25),
              (std::vector{UserRecord("OPERADOR", kUnset, std::string(20, '1') + "0" +
                                                              std::string(9, '1')),
                           UserRecord("SUPERVISOR", kUnset,
                                      std::string(20, '0') + "1" + std::string(9, '0'))}));
  }
}

}  // namespace
