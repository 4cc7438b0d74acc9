#include "platform/sys/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/paths.h"
#include "tests/platform/sys/temp_home.h"
#include "tests/support/fault_env.h"

namespace qv::sys {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::TempHome;


TEST(SysFiles, ExistenceOfFilesFoldersAndLibraries) {
  TempHome home;
  home.Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  home.Write("C/QV/PRG/QVMAN08.so", "");
  const std::vector<std::pair<std::string, int>> files = {
      {"C:\\QV\\PRG\\QVMAN.INI", 0},    {"C:\\QV\\PRG\\QVMAN.INI      ", 0},
      {"C:\\QV", 0},                    {"\\QV\\PRG\\QVMAN.INI", 0},
      {"C:\\QV\\PRG\\qvman.ini", 1},    {"C:\\QV\\PRG\\QVMAN.DTA", 1},
      {"C:\\QV\\PRG\\QVMAN08.DLL", 1},  {"", 1},
  };
  for (const auto& [path, missing] : files) {
    EXPECT_EQ(FileExists(path) != 0, missing != 0) << path;
  }
  const std::vector<std::pair<std::string, int>> libraries = {
      {"C:\\QV\\PRG\\QVMAN08", 0}, {"C:\\QV\\PRG\\QVMAN08.DLL", 0}, {"C:\\QV\\PRG\\QVMAN08.dll  ", 0},
      {"C:\\QV\\PRG\\QVMAN09", 1}, {"C:\\QV\\PRG\\QVMAN.INI", 1},
  };
  for (const auto& [path, missing] : libraries) {
    EXPECT_EQ(LibraryExists(path) != 0, missing != 0) << path;
  }
}

TEST(SysFiles, CopyReplacesTheTargetWholeAndLeavesNoTemporary) {
  TempHome home;
  const std::string src = home.Write("C/QV/PRG/TAB01.INI", "short");
  const std::string dst = home.Write("D/QV/DTA/TAB01.INI", "a much longer old content");
  ::chmod(src.c_str(), 0750);
  EXPECT_EQ(CopyFile("C:\\QV\\PRG\\TAB01.INI", "D:\\QV\\DTA\\TAB01.INI"), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(dst), "short");
  EXPECT_EQ(Names(home.root().string() + "/D/QV/DTA"), std::vector<std::string>{"TAB01.INI"});
  struct stat st;
  ASSERT_EQ(::stat(dst.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);  // a copied program stays runnable

  EXPECT_EQ(CopyFile("C:\\QV\\PRG\\TAB01.INI", "D:\\QV\\DTA\\NEW.INI"), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(home.root().string() + "/D/QV/DTA/NEW.INI"), "short");
  EXPECT_EQ(CopyFile("C:\\QV\\PRG\\TAB01.INI", "C:\\QV\\PRG\\TAB01.INI"), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(src), "short");
}

TEST(SysFiles, FailedCopyTouchesNothing) {
  TempHome home;
  const std::string dst = home.Write("D/QV/DTA/TAB01.INI", "old");
  home.Write("C/QV/PRG/TAB01.INI", "new");
  fs::create_directories(home.root().string() + "/C/QV/FOLDER");
  EXPECT_NE(CopyFile("C:\\QV\\PRG\\MISSING.INI", "D:\\QV\\DTA\\TAB01.INI"), 0);
  EXPECT_NE(CopyFile("C:\\QV\\FOLDER", "D:\\QV\\DTA\\TAB01.INI"), 0);
  EXPECT_NE(CopyFile("C:\\QV\\PRG\\TAB01.INI", "D:\\QV\\NOFOLDER\\TAB01.INI"), 0);
  fs::create_directories(home.root().string() + "/D/QV/DTA/ADIR");
  EXPECT_NE(CopyFile("C:\\QV\\PRG\\TAB01.INI", "D:\\QV\\DTA\\ADIR"), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(dst), "old");
  EXPECT_EQ(Names(home.root().string() + "/D/QV/DTA"), (std::vector<std::string>{"ADIR", "TAB01.INI"}));
}

// A copy to a new name never replaces what stands there, and leaves nothing
// behind when it is refused.
TEST(SysFiles, CopyToANewNameRefusesAnExistingOne) {
  TempHome home;
  home.Write("C/QV/TMP/A.PDF", "new");
  const std::string taken = home.Write("C/QV/DOC/FC000001_0001.PDF", "old");
  EXPECT_EQ(CopyFileNew("C:\\QV\\TMP\\A.PDF", "C:\\QV\\DOC\\FC000001_0001.PDF"), EEXIST);
  EXPECT_EQ(qv::testing::ReadHostFile(taken), "old");
  EXPECT_EQ(CopyFileNew("C:\\QV\\TMP\\A.PDF", "C:\\QV\\DOC\\FC000001_0002.PDF"), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(home.root().string() + "/C/QV/DOC/FC000001_0002.PDF"), "new");
  EXPECT_NE(CopyFileNew("C:\\QV\\TMP\\MISSING", "C:\\QV\\DOC\\FC000001_0003.PDF"), 0);
  EXPECT_EQ(Names(home.root().string() + "/C/QV/DOC"),
            (std::vector<std::string>{"FC000001_0001.PDF", "FC000001_0002.PDF"}));
}

// "Not there" only when the folder was read; a folder that cannot be read
// gives its own error.
TEST(SysFiles, CheckFileExistsTellsMissingFromUnknown) {
  TempHome home;
  home.Write("C/QV/DOC/A.PDF", "x");
  EXPECT_EQ(CheckFileExists("C:\\QV\\DOC\\A.PDF"), 0);
  EXPECT_EQ(CheckFileExists("C:\\QV\\DOC\\B.PDF"), ENOENT);
  qv::testing::FaultEnv env;
  env.FailListing(home.root().string() + "/C/QV/DOC", EACCES);
  EXPECT_EQ(CheckFileExists("C:\\QV\\DOC\\B.PDF"), EACCES);
  EXPECT_EQ(CheckFileExists("C:\\QV\\DOC\\A.PDF"), 0);
}

TEST(SysFiles, CurrentFolderInTheSystemsForm) {
  TempHome home;
  fs::create_directories(home.root().string() + "/C/QV/PRG");
  ASSERT_EQ(ChangeFolder("C:\\"), 0);
  EXPECT_EQ(CurrentFolder(), "C:\\");
  ASSERT_EQ(ChangeFolder("C:\\QV\\PRG"), 0);
  EXPECT_EQ(CurrentFolder(), "C:\\QV\\PRG");
}

TEST(SysFiles, MakeFolderOneLevel) {
  TempHome home;
  fs::create_directories(home.root().string() + "/C");
  home.Write("C/AFILE", "x");
  EXPECT_EQ(MakeFolder("C:\\QV"), 0);
  EXPECT_TRUE(fs::is_directory(home.root().string() + "/C/QV"));
  EXPECT_EQ(MakeFolder("C:\\QV   "), 0);  // already there
  EXPECT_NE(MakeFolder("C:\\AFILE"), 0);  // a file of that name
  EXPECT_NE(MakeFolder("C:\\A\\B"), 0);   // one level only
  EXPECT_FALSE(fs::exists(home.root().string() + "/C/A"));
}

TEST(SysFiles, ChangeFolderMovesTheProcessAndTheCurrentDrive) {
  TempHome home;
  fs::create_directories(home.root().string() + "/D/QV");
  home.Write("D/QV/REL.TXT", "r");
  EXPECT_NE(ChangeFolder("D:\\MISSING"), 0);
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(ChangeFolder("d:\\QV"), 0);
  EXPECT_EQ(fs::current_path(), fs::path(home.root()) / "D/QV");
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(MapPath("\\QV\\X"), home.root().string() + "/D/QV/X");
  EXPECT_EQ(FileExists("REL.TXT"), 0);  // relative to the folder made current
  EXPECT_EQ(ChangeFolder(home.root().string()), 0);  // a host path names no drive
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(FileExists("REL.TXT"), 1);
}

TEST(SysFiles, DeleteAndRename) {
  TempHome home;
  home.Write("C/QV/A.TXT", "a");
  home.Write("C/QV/B.TXT", "b");
  fs::create_directories(home.root().string() + "/C/QV/SUB");
  EXPECT_NE(DeleteFile("C:\\QV\\SUB"), 0);  // files only
  EXPECT_TRUE(fs::exists(home.root().string() + "/C/QV/SUB"));
  EXPECT_NE(DeleteFile("C:\\QV\\NONE.TXT"), 0);

  EXPECT_NE(RenameFile("C:\\QV\\A.TXT", "C:\\QV\\B.TXT"), 0);  // never replaces
  EXPECT_EQ(qv::testing::ReadHostFile(home.root().string() + "/C/QV/A.TXT"), "a");
  EXPECT_EQ(qv::testing::ReadHostFile(home.root().string() + "/C/QV/B.TXT"), "b");
  EXPECT_NE(RenameFile("C:\\QV\\NONE.TXT", "C:\\QV\\C.TXT"), 0);
  EXPECT_EQ(RenameFile("C:\\QV\\A.TXT  ", "C:\\QV\\C.TXT  "), 0);
  EXPECT_EQ(qv::testing::ReadHostFile(home.root().string() + "/C/QV/C.TXT"), "a");
  EXPECT_EQ(RenameFile("C:\\QV\\SUB", "C:\\QV\\SUB2"), 0);

  EXPECT_EQ(DeleteFile("C:\\QV\\C.TXT"), 0);
  EXPECT_EQ(Names(home.root().string() + "/C/QV"), (std::vector<std::string>{"B.TXT", "SUB2"}));
}

TEST(SysFiles, ScanFolderMatchesIgnoringCase) {
  TempHome home;
  for (const char* name : {"a.xml", "B.XML", "c.Xml", "D.TXT", "NOEXT", "x.txt", "X.TXT",
                           "\xE7\xE3o.xml", "AXBYC", "AXBY"}) {
    home.Write(std::string("C/QV/XML/") + name, "x");
  }
  fs::create_directories(home.root().string() + "/C/QV/XML/sub");
  struct Case {
    std::string pattern;
    std::vector<std::string> names;  // real names, in the scan's order
  };
  const std::vector<Case> cases = {
      {"*.XML", {"a.xml", "B.XML", "c.Xml", "\xE7\xE3o.xml"}},
      {"*.xml   ", {"a.xml", "B.XML", "c.Xml", "\xE7\xE3o.xml"}},
      {"?.XML", {"a.xml", "B.XML", "c.Xml"}},
      {"\xC7*", {"\xE7\xE3o.xml"}},  // accented letters ignore case too
      {"X.TXT", {"X.TXT", "x.txt"}},
      {"A*B*C", {"AXBYC"}},
      {"*B*", {"AXBY", "AXBYC", "B.XML", "sub"}},
      {"SUB", {"sub"}},
      {"*.*", {"a.xml", "AXBY", "AXBYC", "B.XML", "c.Xml", "D.TXT", "NOEXT", "sub", "X.TXT",
               "x.txt", "\xE7\xE3o.xml"}},
      {"*.PDF", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const FolderEntry& e : ScanFolder("C:\\QV\\XML", c.pattern)) got.push_back(e.name);
    EXPECT_EQ(got, c.names) << c.pattern;
  }
  const std::vector<FolderEntry> all = ScanFolder("C:\\QV\\XML");
  ASSERT_EQ(all.size(), 11u);
  for (const FolderEntry& e : all) {
    EXPECT_EQ(e.is_folder, e.name == "sub") << e.name;
    if (e.name == "\xE7\xE3o.xml") {
      EXPECT_EQ(e.upper_name, "\xC7\xC3O.XML");
    }
    if (e.name == "c.Xml") {
      EXPECT_EQ(e.upper_name, "C.XML");
    }
  }
  EXPECT_TRUE(ScanFolder("C:\\QV\\NONE", "*").empty());
}

// The scan that says why a folder gave nothing: an empty folder is no error;
// a missing one, or a file named as a folder, is.
TEST(SysFiles, ScanFolderTellsAnUnreadableFolderFromAnEmptyOne) {
  TempHome home;
  fs::create_directories(home.root().string() + "/C/QV/EMPTY");
  home.Write("C/QV/FILE.TXT", "x");
  const struct {
    const char* folder;
    int error;
  } cases[] = {{"C:\\QV\\EMPTY", 0}, {"C:\\QV\\NONE", ENOENT}, {"C:\\QV\\FILE.TXT", ENOTDIR},
               {"", ENOENT}};
  for (const auto& c : cases) {
    int error = -1;
    EXPECT_TRUE(ScanFolder(c.folder, "*.*", &error).empty()) << c.folder;
    EXPECT_EQ(error, c.error) << c.folder;
  }
  int error = -1;
  EXPECT_EQ(ScanFolder("C:\\QV", "*.*", &error).size(), 2u);
  EXPECT_EQ(error, 0);
}

TEST(SysFiles, ScanFolderGivesEachFileItsSize) {
  TempHome home;
  home.Write("C/QV/LOG/A.CSV", "12345");
  home.Write("C/QV/LOG/B.CSV", "");
  fs::create_directories(home.root().string() + "/C/QV/LOG/C.CSV");
  std::vector<std::pair<std::string, long long>> got;
  for (const FolderEntry& e : ScanFolder("C:\\QV\\LOG", "*.CSV")) got.push_back({e.name, e.size});
  EXPECT_EQ(got, (std::vector<std::pair<std::string, long long>>{{"A.CSV", 5}, {"B.CSV", 0}, {"C.CSV", 0}}));
}

}  // namespace
}  // namespace qv::sys

namespace qv::sys {
namespace {

// Files from outside are read only as regular files within their bound: a
// FIFO is refused without waiting for a writer, a link is never followed,
// and a huge sparse file is refused by its size before a byte is read.
TEST(SysFiles, ReadRegularFileTakesOnlyRegularFilesWithinTheirBound) {
  testing::TempHome home;
  home.Write("C/QV/TMP/small.txt", "0000020000\r\n");
  home.Write("C/QV/TMP/outside.txt", "fora");
  const std::string tmp = MapPath("C:\\QV\\TMP");
  ASSERT_EQ(::mkfifo((tmp + "/fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink(tmp + "/outside.txt", tmp + "/link.txt");
  std::filesystem::create_directory(tmp + "/folder");
  home.Write("C/QV/TMP/sparse.txt", "");
  ASSERT_EQ(::truncate((tmp + "/sparse.txt").c_str(), 1ll << 30), 0);
  const struct {
    const char* name;
    std::size_t limit;
    int error;
  } cases[] = {
      {"small.txt", 12, 0},      {"small.txt", 11, EFBIG}, {"sparse.txt", 1 << 20, EFBIG},
      {"fifo.txt", 100, EINVAL}, {"link.txt", 100, ELOOP}, {"folder", 100, EINVAL},
      {"missing.txt", 100, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "unchanged";
    EXPECT_EQ(ReadRegularHostFile(tmp + "/" + c.name, c.limit, &bytes), c.error);
    EXPECT_EQ(bytes, c.error == 0 ? "0000020000\r\n" : "unchanged");
  }
}

// Bytes that differ from one page to the next, so that a page written in
// another's place shows.
std::string PageMarkedBytes(std::size_t total) {
  std::string bytes(total, '\0');
  for (std::size_t i = 0; i < total; ++i) bytes[i] = static_cast<char>('a' + (i * 31 + i / 4096) % 26);
  return bytes;
}

// Appends `bytes` in pieces of `piece`, synced once where half of them is
// written when `sync_midway`; the first error.
int AppendInPieces(WritableFile& out, std::string_view bytes, std::size_t piece, bool sync_midway) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (const int err = out.Append(bytes.substr(at, piece))) return err;
    if (sync_midway && at < bytes.size() / 2 && at + piece >= bytes.size() / 2) {
      if (const int err = out.Sync()) return err;
    }
  }
  return 0;
}

// A file written past the page cache holds every byte appended, whatever the
// sizes of the appends and of the whole against the block, the buffer it
// gathers in, also where it was synced before more was appended, and on a
// file system in memory as on the disk; an older, longer file under its name
// is emptied first. On the disk a large one stays out of the page cache.
TEST(SysFiles, UncachedWritesKeepEveryByteAndStayOutOfThePageCache) {
  testing::TempHome home;
  home.Write("C/QV/TMP/.keep", "");
  std::vector<std::string> folders = {MapPath("C:\\QV\\TMP")};
  std::string shm = "/dev/shm/qv-uncached-XXXXXX";
  if (::mkdtemp(shm.data()) != nullptr) folders.push_back(shm);
  const std::size_t mb = std::size_t{1} << 20;
  const struct {
    std::size_t total, piece;
    bool sync_midway;
  } cases[] = {
      {4 * mb + 17, 65536, false}, {0, 1, false},          {1, 1, false},
      {4097, 1000, false},         {mb - 1, mb, false},    {mb, 4093, false},
      {mb + 1, 333333, false},     {3 * mb + 4096, mb + 3, false},
      {mb / 2 + 5, 4096, true},    {5 * mb + 3, 333333, true},
  };
  for (const std::string& folder : folders) {
    const std::string path = folder + "/copy.lsp";
    for (const auto& c : cases) {
      SCOPED_TRACE(path + " " + std::to_string(c.total) + " in pieces of " +
                   std::to_string(c.piece) + (c.sync_midway ? ", synced midway" : ""));
      const std::string bytes = PageMarkedBytes(c.total);
      std::unique_ptr<WritableFile> out;
      ASSERT_EQ(CurrentEnv().NewWritableFile(path, WriteMode::kTruncateUncached, 0644, &out), 0);
      ASSERT_EQ(AppendInPieces(*out, bytes, c.piece, c.sync_midway), 0);
      ASSERT_EQ(out->Sync(), 0);
      ASSERT_EQ(out->Close(), 0);
      if (folder == folders[0] && c.total == 4 * mb + 17) {
        // The disk's file systems that write directly leave none of the
        // whole blocks in the page cache (the first 2 MB are looked at).
        struct statfs fsinfo;
        ASSERT_EQ(::statfs(path.c_str(), &fsinfo), 0);
        const bool direct_fs = fsinfo.f_type == 0xEF53 || fsinfo.f_type == 0x58465342 ||
                               fsinfo.f_type == 0x9123683E;  // ext4, xfs, btrfs
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        void* map = ::mmap(nullptr, 2 * mb, PROT_READ, MAP_SHARED, fd, 0);
        ASSERT_NE(map, MAP_FAILED);
        std::vector<unsigned char> resident(2 * mb / 4096);
        ASSERT_EQ(::mincore(map, 2 * mb, resident.data()), 0);
        ::munmap(map, 2 * mb);
        ::close(fd);
        if (direct_fs) {
          EXPECT_EQ(std::count(resident.begin(), resident.end(), 1), 0);
        }
      }
      EXPECT_TRUE(qv::testing::ReadHostFile(path) == bytes);
    }
  }
  if (folders.size() > 1) std::filesystem::remove_all(shm);
}

// A full disk is told by the call that writes, whether that is an append
// that fills the buffer or the sync or close that writes what was gathered,
// and by every call after it (/dev/full answers every write "no space").
TEST(SysFiles, UncachedWritesTellAFullDiskAndKeepTellingIt) {
  const std::string gathered(1000, 'x'), more_than_a_buffer(3 << 20, 'x');
  std::unique_ptr<WritableFile> out;
  ASSERT_EQ(CurrentEnv().NewWritableFile("/dev/full", WriteMode::kTruncateUncached, 0644, &out), 0);
  EXPECT_EQ(out->Append(gathered), 0);
  EXPECT_EQ(out->Sync(), ENOSPC);
  EXPECT_EQ(out->Append(gathered), ENOSPC);
  EXPECT_EQ(out->Close(), ENOSPC);

  ASSERT_EQ(CurrentEnv().NewWritableFile("/dev/full", WriteMode::kTruncateUncached, 0644, &out), 0);
  EXPECT_EQ(out->Append(more_than_a_buffer), ENOSPC);
  EXPECT_EQ(out->Sync(), ENOSPC);
  EXPECT_EQ(out->Close(), ENOSPC);
}

// A file written over in place holds exactly what was written once it is
// closed: over a longer file (cut), a shorter one and none, in appends that
// end inside pages and across them, also where it was synced midway and
// then written on.
TEST(SysFiles, AFileWrittenOverHoldsJustItsNewBytesOnceClosed) {
  testing::TempHome home;
  home.Write("C/QV/TMP/.keep", "");
  const std::string path = MapPath("C:\\QV\\TMP\\QVIMP.LSP");
  const struct {
    long old_size;  // -1: no file
    std::size_t total, piece;
    bool sync_midway;
  } cases[] = {
      {-1, 9000, 1000, false},   {50000, 9000, 1000, false}, {50000, 0, 1, false},
      {3000, 70000, 65536, false}, {12288, 12288, 4096, false}, {20000, 4095, 4095, true},
      {100000, 30001, 777, true},  {8192, 65536 * 3 + 5, 65531, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.old_size) + " -> " + std::to_string(c.total) + " in pieces of " +
                 std::to_string(c.piece) + (c.sync_midway ? ", synced midway" : ""));
    std::filesystem::remove(path);
    if (c.old_size >= 0) home.Write("C/QV/TMP/QVIMP.LSP", std::string(c.old_size, 'o'));
    const std::string bytes = PageMarkedBytes(c.total);
    std::unique_ptr<WritableFile> out;
    ASSERT_EQ(CurrentEnv().NewWritableFile(path, WriteMode::kOverwrite, 0644, &out), 0);
    ASSERT_EQ(AppendInPieces(*out, bytes, c.piece, c.sync_midway), 0);
    ASSERT_EQ(out->Close(), 0);
    EXPECT_TRUE(qv::testing::ReadHostFile(path) == bytes);
  }
}

// A write that fails (here the process's file size limit) is told by its
// append and by the close, and the file ends where the new bytes stopped:
// none of the former contents is left after them.
TEST(SysFiles, AFileWrittenOverThatFailsKeepsNothingOfItsFormerContents) {
  testing::TempHome home;
  home.Write("C/QV/TMP/QVIMP.LSP", std::string(30000, 'o'));
  const std::string path = MapPath("C:\\QV\\TMP\\QVIMP.LSP");
  const std::string bytes(20000, 'n');
  std::unique_ptr<WritableFile> out;
  ASSERT_EQ(CurrentEnv().NewWritableFile(path, WriteMode::kOverwrite, 0644, &out), 0);
  struct rlimit was {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = was;
  small.rlim_cur = 10000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int failed = 0;
  for (std::size_t at = 0; at < bytes.size() && failed == 0; at += 3000) {
    failed = out->Append(std::string_view(bytes).substr(at, 3000));
  }
  const int closed = out->Close();
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(failed, EFBIG);
  EXPECT_EQ(closed, EFBIG);
  EXPECT_EQ(qv::testing::ReadHostFile(path), std::string(10000, 'n'));
}

// A program started through the Env gets this process's settings, less the
// update password.
TEST(SysFiles, StartedProgramsNeverGetTheUpdatePassword) {
  testing::TempHome home;
  setenv("QV_UPDATE_PASSWORD", "segredo", 1);
  setenv("QV_OTHER_SETTING", "valor", 1);
  pid_t pid = 0;
  ASSERT_EQ(CurrentEnv().Spawn({"/bin/sh", "-c",
                                "test -z \"${QV_UPDATE_PASSWORD+set}\" && "
                                "test \"$QV_OTHER_SETTING\" = valor"},
                               false, &pid),
            0);
  int code = -1;
  EXPECT_EQ(CurrentEnv().Wait(pid, true, &code), 0);
  EXPECT_EQ(code, 0);
  unsetenv("QV_UPDATE_PASSWORD");
  unsetenv("QV_OTHER_SETTING");
}

}  // namespace
}  // namespace qv::sys
