// The batch check and the unpacker UNRAR on tables: good batches in each
// archive format, refused entries (nothing replaced), -cu names, and a
// library replaced while a process has it loaded.
#include <gtest/gtest.h>

#include "platform/loader/loader.h"
#include "setup/QVMANSC/batch_check.h"
#include "tests/setup/support/batches.h"
#include "tests/setup/support/setup_home.h"

namespace {

using namespace qvmansc::testing;

// The switches of a normal unpacking. The tests below show three of them at work: -cu upper-cases
// names, -inul silences messages and -y lets existing files be replaced.
const std::vector<std::string> kSwitches = {"e", "-ac", "-cu", "-inul", "-y"};

qv::testing::ProcessResult Unrar(const SetupHome& home, std::vector<std::string> switches,
                                 const std::string& archive = "C:\\QV\\TMP\\LOTE0001.RAR") {
  // The program is started by its host path, while the archive and the target folder are given as
  // workstation paths. The order is command and switches, then archive, then target.
  std::vector<std::string> argv = {home.Host("C/QV/PRG/UNRAR").string()};
  argv.insert(argv.end(), switches.begin(), switches.end());
  argv.push_back(archive);
  argv.push_back("C:\\QV\\PRG\\");
  return home.Run(argv);
}

// Only "rar" goes to the hand-made generator; WriteArchive handles the other formats.
std::string Archive(const std::string& format, const std::vector<Entry>& entries) {
  return format == "rar" ? WriteRar4(entries) : WriteArchive(format, entries);
}

// The files of C:\QV\PRG other than those the fixture installed.
std::vector<std::string> PrgFiles(const SetupHome& home) {
  std::vector<std::string> out;
  for (const std::string& f : home.Files()) {
    if (f.rfind("C/QV/PRG/", 0) != 0) continue;
    // 9 is the length of the prefix C/QV/PRG/, so a file in a subfolder would keep that part of
    // its path in the result.
    const std::string name = f.substr(9);
    if (name == "QVMANSC.so" || name == "QVMANSC.qvf" || name == "UNRAR" ||
        name == "F0000000.BMP" || name == "libQVPLATFORM.so" || name == "stdout.txt" ||
        name == "stderr.txt") {
      continue;
    }
    out.push_back(name);
  }
  return out;
}

// The archive is called LOTE0001.RAR in every round, so the unpacker has to recognise the format
// from the content and not from the extension.
TEST(SetupUnpack, AGoodBatchInEveryFormat) {
  const std::vector<Entry> entries = {{"qvman15.so", "biblioteca nova"},
                                      {"bin/QVMAN15.qvf", "definição"},
                                      {"pasta/", "", Entry::kFolder},
                                      {"pasta/tab01.ini", "001 tabela"},
                                      {"qvmap00", "programa", Entry::kFile, 0755}};
  for (const char* format : {"zip", "7z", "tar", "rar"}) {
    SCOPED_TRACE(format);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    // The old file has the upper-cased name while the entry is qvman15.so, so the replacement
    // works only if the name is converted before the target is looked up.
    home.Write("C/QV/PRG/QVMAN15.so", "biblioteca velha");
    home.Write("C/QV/TMP/LOTE0001.RAR", Archive(format, entries));
    const auto r = Unrar(home, kSwitches);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Folders are dropped from the names and the folder entry itself leaves nothing:
    // pasta/tab01.ini arrives as TAB01.INI. The extensions .so and .qvf stay in lower case.
    EXPECT_EQ(PrgFiles(home), (std::vector<std::string>{"QVMAN15.qvf", "QVMAN15.so", "QVMAP00",
                                                        "TAB01.INI"}));
    EXPECT_EQ(home.Read("C/QV/PRG/QVMAN15.so"), "biblioteca nova");
    EXPECT_EQ(home.Read("C/QV/PRG/QVMAN15.qvf"), "definição");
    EXPECT_EQ(home.Read("C/QV/PRG/TAB01.INI"), "001 tabela");
    // The entry's mode 0755 is checked for 7z and tar only.
    if (std::string(format) != "rar" && std::string(format) != "zip") {
      EXPECT_EQ(std::filesystem::status(home.Host("C/QV/PRG/QVMAP00")).permissions() &
                    std::filesystem::perms::owner_exec,
                std::filesystem::perms::owner_exec);
    }
  }
}

// Every case must fail as a whole. Where a bad entry is present it follows a good one, so an
// unpacker that replaced files as it read them would already have changed QVMAN15.so when it met
// the bad entry.
TEST(SetupUnpack, RefusedEntriesReplaceNothing) {
  // Its target exists in each round, which is what makes the case without -y fail although the
  // entry itself is acceptable.
  const Entry good = {"QVMAN15.so", "biblioteca nova"};
  const struct {
    const char* name;
    // An empty format writes no archive at all, and "damaged" takes a zip with its end cut off;
    // the others go to Archive().
    std::string format;
    std::vector<Entry> entries;
    std::vector<std::string> switches;
  } cases[] = {
      {"traversal", "tar", {good, {"../QVMAN01.so", "x"}}, kSwitches},
      {"traversal inside a path", "zip", {good, {"a/../../QVMAN01.so", "x"}}, kSwitches},
      {"absolute", "tar", {good, {"/etc/QVMAN01.so", "x"}}, kSwitches},
      {"absolute in a RAR", "rar", {good, {"\\QVMAN01.so", "x"}}, kSwitches},
      {"a symbolic link", "tar", {good, {"QVMAN01.so", "/etc/passwd", Entry::kSymlink}},
       kSwitches},
      {"a hard link", "tar", {good, {"QVMAN01.so", "QVMAN15.so", Entry::kHardlink}}, kSwitches},
      {"a device", "tar", {good, {"QVMAN01.so", "", Entry::kDevice}}, kSwitches},
      {"two entries of one flattened name", "zip", {good, {"outra/QVMAN15.so", "x"}}, kSwitches},
      {"names that clash once upper-cased", "tar", {good, {"b/qvman15.SO", "x"}}, kSwitches},
      {"a control character", "tar", {good, {"QVMAN\x01.so", "x"}}, kSwitches},
      {"a name the name check refuses", "tar", {good, {"QVMAN|01.so", "x"}}, kSwitches},
      {"an existing file without -y", "tar", {good}, {"e", "-cu", "-inul"}},
      {"an unknown switch", "tar", {good}, {"e", "-cu", "-inul", "-y", "-o+"}},
      {"another command", "tar", {good}, {"x", "-cu", "-inul", "-y"}},
      {"no archive", "", {good}, kSwitches},
      {"a damaged archive", "damaged", {good}, kSwitches},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    home.Write("C/QV/PRG/QVMAN15.so", "biblioteca velha");
    // Most of the bad entries would flatten to this name, so its old content shows that they were
    // not written either.
    home.Write("C/QV/PRG/QVMAN01.so", "outra velha");
    if (c.format == "damaged") {
      std::string bytes = WriteArchive("zip", {good, {"QVMAN01.so", std::string(5000, 'z')}});
      // A zip keeps its directory at the end, so the cut removes the closing record. The archive
      // must be longer than 200 bytes, as the subtraction is unsigned; the large second entry and
      // the headers see to that.
      bytes.resize(bytes.size() - 200);
      home.Write("C/QV/TMP/LOTE0001.RAR", bytes);
    } else if (!c.format.empty()) {
      home.Write("C/QV/TMP/LOTE0001.RAR", Archive(c.format, c.entries));
    }
    const auto r = Unrar(home, c.switches);
    // The cases differ in their reason, so any non-zero exit code counts as a refusal.
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(home.Read("C/QV/PRG/QVMAN15.so"), "biblioteca velha");
    EXPECT_EQ(home.Read("C/QV/PRG/QVMAN01.so"), "outra velha");
    // No staged copy stays behind.
    EXPECT_EQ(PrgFiles(home), (std::vector<std::string>{"QVMAN01.so", "QVMAN15.so"}));
  }
}

// Both runs use the same archive, which is possible because the first is refused and changes
// nothing. The exit code must be 1 either way: -inul hides the message but not the failure.
TEST(SetupUnpack, MessagesOnlyWithoutInul) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  home.Write("C/QV/TMP/LOTE0001.RAR", WriteArchive("tar", {{"../x", "x"}}));
  const auto loud = Unrar(home, {"e", "-y"});
  EXPECT_EQ(loud.exit_code, 1);
  // The message gives the entry's name as stored, with its path.
  EXPECT_NE(loud.err.find("../x"), std::string::npos) << loud.err;
  const auto quiet = Unrar(home, {"e", "-y", "-inul"});
  EXPECT_EQ(quiet.exit_code, 1);
  EXPECT_EQ(quiet.err, "");
}

TEST(SetupUnpack, ALibraryReplacedWhileLoaded) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"});
  // 20 zeros and today's date as ddmmyyyy make the 28-digit record. With the date already today,
  // the call below has no reason to contact a server.
  home.SetUp(("00000000000000000000" + std::string(kTodayDdMm)).c_str());
  home.UseScript("");
  qv::loader::Library lib;
  // Loaded before the unpacking, so this process has the old library mapped while its file is
  // replaced.
  ASSERT_EQ(lib.Load("C:\\QV\\PRG\\QVMANSC.DLL"), 0);
  // The new content is plain text on purpose: had it been written into the mapped file, the call
  // below could not run.
  home.Write("C/QV/TMP/LOTE0001.RAR", WriteRar4({{"QVMANSC.so", "não é uma biblioteca"}}));
  const auto r = Unrar(home, kSwitches);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(home.Read("C/QV/PRG/QVMANSC.so"), "não é uma biblioteca");
  // The loaded copy was never rewritten in place: it still runs.
  char flag = 'X';
  lib.Call("QVMANSC", {{&flag, 1}});
  EXPECT_EQ(flag, '0');
  lib.Unload();
}

TEST(SetupCheck, Signatures) {
  // Two independent pairs: the second makes a signature that is well formed but belongs to another
  // key.
  const KeyPair key, other_key;
  const std::string batch = WriteRar4({{"QVMAN15.so", "nova"}});
  const struct {
    const char* name;
    std::string signature;  // "" none
    std::string public_hex;  // "" no key file
    bool verifies;
  } cases[] = {
      {"a good batch", Sign(key, "0001", batch), key.public_hex, true},
      {"a key file with a line end", Sign(key, "0001", batch), key.public_hex + "\r\n", true},
      {"no signature", "", key.public_hex, false},
      {"a bad signature", [&] {
         std::string s = Sign(key, "0001", batch);
         // Flips one bit and keeps the length, so the case fails on the signature's value; the
         // case with an added "x" fails on its length of 65 bytes.
         s[10] ^= 1;
         return s;
       }(), key.public_hex, false},
      {"the signature of another batch number", Sign(key, "0002", batch), key.public_hex, false},
      {"another key", Sign(other_key, "0001", batch), key.public_hex, false},
      {"no key", Sign(key, "0001", batch), "", false},
      {"a key that is no key", Sign(key, "0001", batch), "00ff", false},
      {"a signature of another length", Sign(key, "0001", batch) + "x", key.public_hex, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    home.Write("C/QV/TMP/LOTE0001.RAR", batch);
    // An empty signature or key means that the file is not written, so these cases test a missing
    // file and not an empty one.
    if (!c.signature.empty()) home.Write("C/QV/TMP/LOTE0001.SIG", c.signature);
    if (!c.public_hex.empty()) home.Write("C/QV/PRG/QVMANSC.PUB", c.public_hex);
    // The batch lies on disk as .RAR, but the name passed for the check is LOTE0001.TXT, the one
    // that Sign puts before the batch bytes. A different number here would make even the good
    // cases fail.
    EXPECT_EQ(qvmansc::VerifyBatch("C:\\QV\\TMP\\LOTE0001.RAR", "LOTE0001.TXT",
                                   "C:\\QV\\TMP\\LOTE0001.SIG", 1 << 20),
              c.verifies);
  }
}

}  // namespace

namespace {

// The obstacle is the last of three entries. The first would replace a file and the second would
// add one, so the test sees whether both kinds of change are withheld or undone when a later
// target fails.
TEST(SetupUnpack, ATargetThatCannotBeReplacedReplacesNothing) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  home.Write("C/QV/PRG/QVMAN15.so", "biblioteca velha");
  // A folder with the name of a target file stands in the way, and a file cannot be renamed over
  // it.
  std::filesystem::create_directories(home.Host("C/QV/PRG/QVMAN20.so"));
  home.Write("C/QV/TMP/LOTE0001.RAR",
             WriteRar4({{"QVMAN15.so", "nova"}, {"QVMAN16.so", "nova"}, {"QVMAN20.so", "nova"}}));
  const auto r = Unrar(home, kSwitches);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN15.so"), "biblioteca velha");
  // The new file must be gone as well, not just the old one kept.
  EXPECT_FALSE(home.Exists("C/QV/PRG/QVMAN16.so"));
  EXPECT_TRUE(std::filesystem::is_directory(home.Host("C/QV/PRG/QVMAN20.so")));
  // The list holds files only, so the folder QVMAN20.so does not appear in it; a leftover staged
  // copy would.
  EXPECT_EQ(PrgFiles(home), std::vector<std::string>{"QVMAN15.so"});
}

}  // namespace
