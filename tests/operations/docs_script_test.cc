// The worked scripts of docs/QVMAN41.md, QVMAN81.md and QVMAN71.md, run as
// the pages give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/account_movement_record.h"
#include "common/records/employee_record.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_rate_record.h"
#include "platform/loader/loader.h"
#include "tests/operations/financing_fixture.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ops::testing;
using stock::testing::PageScript;

TEST(Qvman41Docs, WorkedScriptRuns) {
  OpsHome home;
  home.PutAccounts();
  // The script is read from the page when the test runs, so an edit to the page's example must
  // still lead to the record expected below.
  EXPECT_EQ(home.Run41(PageScript(QV_SOURCE_DIR "/docs/QVMAN41.md")), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Operations(),
              ElementsAre(Operation(kPlate, "000002", "20240301", "00000000", "080", "1000",
                                    "TURNO A")));
}

TEST(Qvman81Docs, WorkedScriptRuns) {
  OpsHome home;
  home.PutAccounts();
  home.InstallPosting();
  home.Put(rec::VehicleFinancingDescriptor(), kFinancingFile, {Financing(Stored())});
  EXPECT_EQ(home.Run81(PageScript(QV_SOURCE_DIR "/docs/QVMAN81.md")), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  const auto lines =
      home.Records(rec::AccountMovementDescriptor(), kMovementFile);
  // Stops the test when nothing was posted, since lines[0] would then not exist.
  ASSERT_EQ(lines.size(), 1u);
  // The amount follows from Stored(): 1000 fixed, a reading difference of 5,0 at 10 gives 50, and
  // 10 days at 250 give 2500, together 3550 cents. Only the first 24 characters are compared: date
  // 8, entry 4, amount 11 and the "C".
  EXPECT_EQ(lines[0].substr(0, 24), "202403150001" + qv::testing::Digits(3550, 11) + "C");
}

TEST(Qvman71Docs, WorkedScriptRuns) {
  OpsHome home;
  home.Install("QVMAN71.so");
  home.Install("QVMAN71.qvf");
  // The code 00042 comes back as the driver in the expected rate record.
  home.Put(rec::EmployeeFileDescriptor(), kEmployeeFile, {Employee("00042", "JOSE DA SILVA")});
  home.UseScript(PageScript(QV_SOURCE_DIR "/docs/QVMAN71.md"));
  // The call gets this buffer's address and length, so it must outlive the call and hold 542
  // bytes.
  std::string vehicle = Pad(kPlate, 542);
  EXPECT_EQ(qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN71.DLL", {{vehicle.data(), 542}}), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(rec::VehicleRateDescriptor(), kRateFile),
              ElementsAre(Rate(150, 2000, 0, 0, "00042")));
}

}  // namespace
