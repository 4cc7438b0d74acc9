/*
 * Checks how Windows-style paths become host paths, and which names may serve as data names, by
 * running tables of inputs through the calls and comparing the results. Expected paths under the
 * workstation root start from a TempHome, built first in each test that maps paths. The calls also
 * depend on process-wide state: environment variables, the current folder, a chosen drive and a
 * root kept until ResetPathSettings. So the order of setenv, reset and mapping inside a test is
 * part of what it checks.
 */
#include "platform/sys/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/sys/temp_home.h"

namespace qv::sys {
namespace {

using testing::TempHome;

struct PathCase {
  std::string win;
  std::string host;  // "~" stands for $QV_HOME
};

// Only a leading "~" is replaced: "~/C" under the root /h becomes /h/C, while expectations such as
// "/mnt/f/x" or the relative "QV/DTA/X.DTA" come back as written.
std::string Expand(const std::string& host, const std::string& home) {
  return host.rfind("~", 0) == 0 ? home + host.substr(1) : host;
}

TEST(SysPaths, MapsWithoutSettings) {
  TempHome home;
  // The explicit length 20 in the A.XML row keeps the 15 path bytes, the NUL and four bytes after
  // it; a plain literal would already end at the NUL. Trailing blanks go from host paths too,
  // though a backslash inside one stays.
  const std::vector<PathCase> cases = {
      {"C:\\QV\\PRG\\QVMAN.INI", "~/C/QV/PRG/QVMAN.INI"},
      {"c:\\qv\\Prg\\x.ini", "~/C/qv/Prg/x.ini"},  // drive letters ignore case, names keep it
      {"C:\\QV\\PRG\\QV.DLL", "~/C/QV/PRG/QV.DLL"},  // plain paths keep extensions
      {"F:\\DADOS\\QV\\DTA\\QVMAN00.DTA     ", "~/F/DADOS/QV/DTA/QVMAN00.DTA"},
      {"C:", "~/C"},
      {"C:QV\\DTA", "~/C/QV/DTA"},
      {"\\QV\\DTA\\QVMAN00.DTA", "~/C/QV/DTA/QVMAN00.DTA"},  // empty data root
      {"\\\\srv-01\\dados\\QV\\DTA\\X.DTA", "~/UNC/srv-01/dados/QV/DTA/X.DTA"},
      {"\\\\srv-01\\dados", "~/UNC/srv-01/dados"},
      {"\\\\srv-01", "~/UNC/srv-01"},
      {"QV\\DTA\\X.DTA", "QV/DTA/X.DTA"},
      {"/tmp/a b\\c  ", "/tmp/a b\\c"},  // host paths pass unchanged
      {std::string("C:\\QV\\NML\\A.XML\0\xC7junk", 20), "~/C/QV/NML/A.XML"},
      {"", ""},
      {"    ", ""},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(MapPath(c.win), Expand(c.host, home.root().string())) << c.win;
  }
}

// ".." climbs as far as the root of the drive or the share it starts from,
// never into the workstation tree above it; "." stays.
TEST(SysPaths, DotStepsStopAtTheRootOfTheDriveOrShare) {
  TempHome home;
  ::setenv("QV_DRIVE_F", "/mnt/f", 1);
  ::setenv("QV_UNC_SRV_DADOS", "/srv/dados", 1);
  // A ".." with nothing left to climb is dropped: C:\QV\..\..\..\X.DTA loses QV to the first step
  // and ignores the other two. For a share the floor is host plus share, even when a setting
  // redirects it; with no share named, ".." may remove the host, which leaves the UNC folder. A
  // closing separator survives after a name, as in PRG/, but not after a step that ends at the
  // root.
  const std::vector<PathCase> cases = {
      {"C:\\..\\..\\X.DTA", "~/C/X.DTA"},
      {"C:\\QV\\..\\..\\..\\X.DTA", "~/C/X.DTA"},
      {"C:\\QV\\DOC\\..", "~/C/QV"},
      {"C:\\QV\\DOC\\.. ", "~/C/QV"},  // trailing blanks of the path go first
      {"C:\\QV\\DTA\\..\\RAZ\\A.DTA", "~/C/QV/RAZ/A.DTA"},
      {"C:\\QV\\.\\DTA\\.\\X.DTA", "~/C/QV/DTA/X.DTA"},
      {"C:\\QV\\..\\", "~/C"},
      {"C:\\QV\\..\\PRG\\", "~/C/PRG/"},
      {"C:..\\X", "~/C/X"},
      {"C:..", "~/C"},
      {"c:/QV/../../X", "~/C/X"},
      {"\\..\\..\\X", "~/C/X"},  // the current drive's root
      {"F:\\..\\ETC\\PASSWD", "/mnt/f/ETC/PASSWD"},
      {"\\\\srv\\dados\\..\\..\\X", "/srv/dados/X"},
      {"\\\\other\\share\\QV\\..\\..\\..\\X", "~/UNC/other/share/X"},
      {"\\\\..\\..\\X", "~/UNC/X"},  // no host: below the folder of all shares
      {"\\\\host\\..\\..\\X", "~/UNC/X"},
      {"\\\\host\\.", "~/UNC/host"},
      // Names that only look like steps are names.
      {"C:\\QV\\...\\X", "~/C/QV/.../X"},
      {"C:\\QV\\.. \\X", "~/C/QV/.. /X"},
      {"C:\\QV\\..X\\Y", "~/C/QV/..X/Y"},
      // Host and relative paths are the caller's own.
      {"/tmp/a/../b", "/tmp/a/../b"},
      {"..\\X", "../X"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(MapPath(c.win), Expand(c.host, home.root().string())) << c.win;
  }
  // The library mapping keeps the same floor and also swaps .DLL for .so.
  EXPECT_EQ(MapLibraryPath("C:\\..\\QV\\PRG\\QVMAN08.DLL"),
            home.root().string() + "/C/QV/PRG/QVMAN08.so");
}

TEST(SysPaths, SettingsRedirectDrivesSharesAndTheCurrentDrive) {
  TempHome home;
  ::setenv("QV_DRIVE_F", "/mnt/f/", 1);
  ::setenv("QV_DRIVE_G", "", 1);  // set but empty: not a mapping
  ::setenv("QV_UNC_SRV_01_DADOS", "/srv/dados", 1);
  ::setenv("QV_CURRENT_DRIVE", "d:", 1);
  // The share's variable is spelled from host and share in capitals with "-" turned to "_", so
  // srv-01 and dados give QV_UNC_SRV_01_DADOS. A share without a variable, such as outra, falls
  // back to the UNC folder. The closing slash of "/mnt/f/" must not be doubled in the result.
  const std::vector<PathCase> cases = {
      {"F:\\DADOS\\QV", "/mnt/f/DADOS/QV"},
      {"f:\\x", "/mnt/f/x"},
      {"G:\\x", "~/G/x"},
      {"\\\\srv-01\\dados\\QV\\DTA", "/srv/dados/QV/DTA"},
      {"\\\\SRV-01\\Dados\\QV", "/srv/dados/QV"},  // one setting whatever the case
      {"\\\\srv-01\\dados", "/srv/dados"},
      {"\\\\srv-01\\outra\\QV", "~/UNC/srv-01/outra/QV"},
      {"\\QV\\DTA", "~/D/QV/DTA"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(MapPath(c.win), Expand(c.host, home.root().string())) << c.win;
  }
}

TEST(SysPaths, CurrentDriveFollowsChangeFolderThenSettingThenC) {
  TempHome home;
  // The test above puts "d:" in QV_CURRENT_DRIVE; were it still set here, the answer would be 'D'.
  EXPECT_EQ(CurrentDrive(), 'C');
  // One letter is accepted, with or without a colon; two letters, a digit, a bare colon or text
  // after the colon fall back to C. No reset runs before "d" is set below, so a refused value must
  // not be kept.
  for (const char* bad : {"DD", "1", ":", "D:\\"}) {
    ::setenv("QV_CURRENT_DRIVE", bad, 1);
    EXPECT_EQ(CurrentDrive(), 'C') << bad;
  }
  ::setenv("QV_CURRENT_DRIVE", "d", 1);
  EXPECT_EQ(CurrentDrive(), 'D');
  // A drive set by call outranks the environment, which still says "d" here.
  SetCurrentDrive('e');
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(MapPath("\\QV"), home.root().string() + "/E/QV");
  SetCurrentDrive('3');  // not a drive: ignored
  EXPECT_EQ(CurrentDrive(), 'E');
  // The reset forgets the drive set by call but leaves the environment alone, so "d" decides
  // again.
  ResetPathSettings();
  EXPECT_EQ(CurrentDrive(), 'D');
}

TEST(SysPaths, HomeDefaultsToTheStartFolderAndIsReadAgainAfterReset) {
  TempHome home;
  ::unsetenv("QV_HOME");
  std::filesystem::current_path(home.root());
  // Without this, a root kept from an earlier mapping could answer instead of the current folder.
  ResetPathSettings();
  // Taken from current_path() and not from root(), since the two can spell one folder differently
  // when a symbolic link lies on the way.
  const std::string start = std::filesystem::current_path().string();
  // This first mapping after the reset fixes the root, so it has to come before the folder
  // changes.
  EXPECT_EQ(MapPath("C:\\X"), start + "/C/X");
  // Moving the current folder later does not move the workstation root.
  std::filesystem::create_directory(home.root().string() + "/sub");
  std::filesystem::current_path(home.root().string() + "/sub");
  EXPECT_EQ(MapPath("C:\\X"), start + "/C/X");

  ::setenv("QV_HOME", "/elsewhere/", 1);
  EXPECT_EQ(MapPath("C:\\X"), start + "/C/X");  // cached until a reset
  ResetPathSettings();
  EXPECT_EQ(MapPath("C:\\X"), "/elsewhere/C/X");

  // A relative root is fixed against the folder current at the first call.
  ::setenv("QV_HOME", "ws", 1);
  // The current folder is still sub, hence "/sub/ws" below. Nothing here creates ws: the mapping
  // does not need the folder to exist.
  ResetPathSettings();
  EXPECT_EQ(MapPath("C:\\X"), start + "/sub/ws/C/X");
  std::filesystem::current_path(home.root());
  EXPECT_EQ(MapPath("C:\\X"), start + "/sub/ws/C/X");
}

TEST(SysPaths, LibraryAndExecutableNames) {
  TempHome home;
  const std::string prg = home.root().string() + "/C/QV/PRG/";
  // These are full host paths, so Expand is not needed. A .DLL ending is replaced by .so, but
  // another ending stays and .so is added: QVMAN08.EXE becomes QVMAN08.EXE.so.
  const std::vector<PathCase> libraries = {
      {"C:\\QV\\PRG\\QVMAN08", prg + "QVMAN08.so"},
      {"C:\\QV\\PRG\\QVMAN08.DLL", prg + "QVMAN08.so"},
      {"C:\\QV\\PRG\\QVMAN08.dll", prg + "QVMAN08.so"},
      {"C:\\QV\\PRG\\PLOTVIEW.Dll       ", prg + "PLOTVIEW.so"},
      {"C:\\QV\\PRG\\QVMAN08.EXE", prg + "QVMAN08.EXE.so"},
      {"/opt/lib/QVTASK.DLL", "/opt/lib/QVTASK.so"},
  };
  for (const PathCase& c : libraries) EXPECT_EQ(MapLibraryPath(c.win), c.host) << c.win;
  // An .EXE ending is taken off, in capitals or small letters; .DLL stays part of an executable's
  // name.
  const std::vector<PathCase> executables = {
      {"C:\\QV\\PRG\\QVMAP00.EXE", prg + "QVMAP00"},
      {"C:\\QV\\PRG\\qvmap00.exe  ", prg + "qvmap00"},
      {"C:\\QV\\PRG\\QVMAP00", prg + "QVMAP00"},
      {"C:\\QV\\PRG\\QVMAP00.DLL", prg + "QVMAP00.DLL"},
  };
  for (const PathCase& c : executables) EXPECT_EQ(MapExecutablePath(c.win), c.host) << c.win;
}

TEST(SysPaths, CheckDataNameAcceptsHostableNames) {
  // Windows device names such as CON are plain names on the host. Leading blanks count, so " .."
  // is a name and not a step. The 200-byte name sits right at the limit: 201 bytes are refused in
  // the next test.
  const std::vector<std::string> accepted = {
      "ABC-123", "CON", "NUL", "A.B", "X..Y", "...", "A B", " LEAD", " ..", "..X", ". A",
      "\xC7\xC3O",  // Windows-1252 letters
      std::string(200, 'N'),
  };
  for (const std::string& name : accepted) {
    // The preset value shows that success leaves the caller's text alone.
    std::string why = "untouched";
    EXPECT_TRUE(CheckDataName(name, &why)) << name;
    EXPECT_EQ(why, "untouched");
  }
}

TEST(SysPaths, CheckDataNameRefusesPathsAndUnsafeBytes) {
  // Trailing blanks do not make a name: ".. " is refused like ".." and "   " like an empty one.
  // The explicit length 3 keeps the NUL inside the name, which a plain literal would cut to "A".
  const std::vector<std::string> refused = {
      "", "   ", "PARAF 3/8", "A\\B", "..", ".", ". ", ".. ", "..   ", "C:X", "A*", "A?", "A\"B", "A<B", "A>B",
      "A|B", "A\tB", "A\x7F", "\x1F", std::string("A\0B", 3), std::string(201, 'N'),
  };
  for (const std::string& name : refused) {
    EXPECT_FALSE(CheckDataName(name)) << name;
  }
  std::string why;
  EXPECT_FALSE(CheckDataName("PARAF 3/8", &why));
  EXPECT_EQ(why, "Nome de arquivo inválido: PARAF 3/8");
  // The name is one Windows-1252 byte and a slash; the message holds Ç as two UTF-8 bytes.
  EXPECT_FALSE(CheckDataName("\xC7/", &why));
  EXPECT_EQ(why, "Nome de arquivo inválido: Ç/");  // the message is UTF-8
}

}  // namespace
}  // namespace qv::sys
