// The set-up library's rules on tables of plain values.
#include <gtest/gtest.h>

#include "platform/unpack/unpack.h"
#include "setup/QVMANSC/rules.h"

namespace {

using namespace qvmansc;

// The width comes from the input, so one function serves the four-digit batch numbers and the
// six-digit value-file numbers. 9999 gives 0000, not 10000, because a fifth digit would not fit
// its place in record 1.
TEST(SetupRules, NextNumberWrapsAtItsWidth) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"0000", "0001"}, {"0041", "0042"}, {"0999", "1000"}, {"9999", "0000"},
               {"999999", "000000"}, {"000009", "000010"}};
  for (const auto& c : cases) EXPECT_EQ(NextNumber(c.in), c.out) << c.in;
}

TEST(SetupRules, NamesOfAnAttempt) {
  const AttemptNames n = NamesOf("/PELDIX", "0042", "000007");
  EXPECT_EQ(n.remote_batch, "/PELDIX/LOTE0042.TXT");
  EXPECT_EQ(n.remote_sig, "/PELDIX/LOTE0042.SIG");
  EXPECT_EQ(n.remote_value, "/PELDIX/RI000007.TXT");
  // The batch is a .TXT on the server but a .RAR in TMP, while the signature and the value file
  // keep their names.
  EXPECT_EQ(n.local_batch, "C:\\QV\\TMP\\LOTE0042.RAR");
  EXPECT_EQ(n.local_sig, "C:\\QV\\TMP\\LOTE0042.SIG");
  EXPECT_EQ(n.local_value, "C:\\QV\\TMP\\RI000007.TXT");
  EXPECT_EQ(n.batch_in_prg, "C:\\QV\\PRG\\LOTE0042.TXT");
  // The signed name is the bare server name without a folder, not the local .RAR name.
  EXPECT_EQ(n.signed_name, "LOTE0042.TXT");
}

// The line is always 80 characters here. The command and its switches take 35, the archive 22, a
// blank 1 and the target folder 10, which makes 68, so 12 blanks fill it up.
TEST(SetupRules, UnpackCommandLine) {
  const std::string line = UnpackCommandLine("C:\\QV\\TMP\\LOTE0042.RAR");
  EXPECT_EQ(line, "C:\\QV\\PRG\\UNRAR e -ac -cu -inul -y C:\\QV\\TMP\\LOTE0042.RAR C:\\QV\\PRG\\" +
                      std::string(12, ' '));
  EXPECT_EQ(line.size(), 80u);
  // The archive name is taken up to its first blank; what does not fit is cut.
  EXPECT_EQ(UnpackCommandLine("C:\\A B").substr(35, 17), "C:\\A C:\\QV\\PRG\\  ");
  // A name of 60 characters leaves no room for the target folder: 35 plus the first 45 of it make
  // 80.
  EXPECT_EQ(UnpackCommandLine(std::string(60, 'X')), "C:\\QV\\PRG\\UNRAR e -ac -cu -inul -y " +
                                                         std::string(45, 'X'));
  // The filling blanks must not turn into empty arguments.
  EXPECT_EQ(SplitAtBlanks(line),
            (std::vector<std::string>{"C:\\QV\\PRG\\UNRAR", "e", "-ac", "-cu", "-inul", "-y",
                                      "C:\\QV\\TMP\\LOTE0042.RAR", "C:\\QV\\PRG\\"}));
}

TEST(SetupRules, ValueFileNamesAndLines) {
  const struct {
    const char* name;
    bool taken;
  } names[] = {{"RI000007.TXT", true},  {"RI00007.TXT", false}, {"RI0000071.TXT", false},
               {"RIABCDEF.TXT", false}, {"RX000007.TXT", false}, {"RI000007.TXTX", false},
               {"RI000007.CSV", false}};
  // The whole name has to match: RI, exactly six digits, .TXT and nothing after it.
  for (const auto& c : names) EXPECT_EQ(IsValueFileName(c.name), c.taken) << c.name;
  const struct {
    const char* line;
    bool taken;
  } lines[] = {{"0000025000", true}, {"000002500", false}, {"00000250001", false},
               {"00000250 0", false}, {"", false},         {"000002500A", false}};
  // Exactly ten digits, given without the line end; a blank among them is refused as well.
  for (const auto& c : lines) EXPECT_EQ(IsValueFileLine(c.line), c.taken) << c.line;
}

TEST(SetupRules, PromptTexts) {
  EXPECT_EQ(InvalidPathMessage(2), "Caminho inválido, tentativa 2 de 5");
  EXPECT_EQ(InvalidPathMessage(4), "Caminho inválido, tentativa 4 de 5");
  // From year first to the day-first order of the date in record 1.
  EXPECT_EQ(DdMmYyyy("20240210"), "10022024");
}

TEST(UnpackRules, UpperCaseKeepsWhatTheBuildInstallsInLowerCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"qvman15.so", "QVMAN15.so"},
               {"QVMAN15.SO", "QVMAN15.so"},
               {"libQVPLATFORM.so", "libQVPLATFORM.so"},
               {"libqvcommon.so", "libQVCOMMON.so"},
               {"libfoo.so.1.2", "libFOO.so.1.2"},
               {"qvman15.qvf", "QVMAN15.qvf"},
               {"qvmap00", "QVMAP00"},
               {"tab01.ini", "TAB01.INI"},
               {"liberado.txt", "LIBERADO.TXT"},
               {"solar.sox", "SOLAR.SOX"},
               {"a\xe7\xe3o.txt", "A\xc7\xc3O.TXT"}};
  // The ending decides, not the start: libfoo.so.1.2 keeps its lower-case lib and .so, while
  // liberado.txt is no library and goes to upper case whole, as does .sox. The last case holds
  // single-byte accented letters, E7 and E3, which become C7 and C3.
  for (const auto& c : cases) EXPECT_EQ(qv::unpack::UpperCaseName(c.in), c.out) << c.in;
}

// An accepted entry is reduced to its last part, so bin/QVMAN01.so lands directly in the target
// folder. A path with .. is refused outright rather than reduced, even where its last part would
// be a good name.
TEST(UnpackRules, EntryNamesFlattenOrRefuse) {
  const struct {
    const char* path;
    const char* name;  // "" refused
  } cases[] = {{"QVMAN01.so", "QVMAN01.so"},
               {"bin/QVMAN01.so", "QVMAN01.so"},
               {"a\\b\\QVMAN02.so", "QVMAN02.so"},
               {"../QVMAN01.so", ""},
               {"x/../../etc/passwd", ""},
               {"/etc/passwd", ""},
               {"\\Windows\\x.dll", ""},
               {"C:x.dll", ""},
               {"pasta/", ""},
               {".", ""},
               {"a/.", ""},
               {"", ""},
               {"nome\x01.txt", ""},
               {"nome*.txt", ""},
               {"a b.txt", "a b.txt"}};
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(qv::unpack::FlattenEntryName(c.path, &why), c.name) << c.path;
    // An empty name is the only sign of a refusal, so the reason has to come with it.
    if (*c.name == '\0') {
      EXPECT_FALSE(why.empty()) << c.path;
    }
  }
}

}  // namespace
