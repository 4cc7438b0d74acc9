// The worked scripts of docs/QVMAP20.md, docs/QVMAP19.md and docs/QVMAP17.md
// run as written, with the records and the audit lines they leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/text.h"
#include "tests/persons/people_home.h"
#include "tests/report_launcher/support/doc_script.h"

namespace {

using namespace qv::people::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each script gets its own home, so records, audit lines and print numbers start afresh and the
// counts below belong to one document. A changed example in a document has to be followed by the
// values here.
TEST(PeopleDocs, WorkedScriptsRun) {
  {
    PeopleHome home;
    EXPECT_EQ(home.Run("QVMAP20", qv::doc_test::DocumentScript("QVMAP20.md")), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    std::string person = Person("000001", "TRANSPORTES RIO LTDA", '2', "12.345.678/0001-95");
    // Person() has no parameter for the city, so it is laid over the blanks at 110; replacing 7
    // bytes by 7 keeps the record's length.
    person.replace(110, 7, "NITEROI");
    EXPECT_EQ(home.Records(kPersonFile), std::vector<std::string>{person});
    EXPECT_EQ(home.AuditLines().size(), 2u);
  }
  {
    PeopleHome home;
    EXPECT_EQ(home.Run("QVMAP19", qv::doc_test::DocumentScript("QVMAP19.md")), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_EQ(home.Records(kEmployeeFile),
              std::vector<std::string>{Employee("00001", "MARIA DA SILVA", "", "", "", "",
                                                "MOTORISTA")});
    // An audit line starts with the user given to Run, by default JOAO, filled to 10 bytes.
    EXPECT_THAT(home.AuditLines(),
                ElementsAre("JOAO      " + AuditText("INCLUSÃO DE FUNCIONÁRIO: ",
                                                     "00001 - " + Padded("MARIA DA SILVA", 40))));
  }
  {
    PeopleHome home;
    // The script stores this file, so it has to exist before the run. Its copy gets the owner in
    // six digits, 00123 as 000123, and the type in capitals.
    home.Write("C/QV/TMP/cnh.pdf", "%PDF cnh");
    EXPECT_EQ(home.Run("QVMAP17", qv::doc_test::DocumentScript("QVMAP17.md"), "00123"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_EQ(home.Records(kDocumentFile).size(), 1u);
    EXPECT_EQ(home.Read("C/QV/DOC/FC000123_0001.PDF"), "%PDF cnh");
    EXPECT_EQ(home.Records(kSettingsFile).size(), 1u);
    EXPECT_TRUE(home.Exists("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"));
  }
}

}  // namespace
