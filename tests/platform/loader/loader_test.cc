// Loading, calling and unloading module libraries.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/frame.h"
#include "platform/loader/loader.h"
#include "platform/sys/paths.h"
#include "tests/platform/loader/test_modules.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::loader::CallProgram;
using qv::loader::Item;
using qv::loader::Library;

constexpr char kMod1[] = "C:\\QV\\PRG\\TESTMOD1";
const std::string kBlankRoot = "C:" + std::string(48, ' ');

// The three items of TESTMOD1, as a caller holds them.
struct Mod1Items {
  char root[50];
  char seen[4];
  char entries[4];
  Mod1Items() {
    std::memset(root, '?', sizeof root);
    std::memset(seen, '?', sizeof seen);
    std::memset(entries, '?', sizeof entries);
  }
  std::vector<Item> All() { return {{root, 50}, {seen, 4}, {entries, 4}}; }
  std::string Root() const { return std::string(root, 50); }
  std::string Seen() const { return std::string(seen, 4); }
  std::string Entries() const { return std::string(entries, 4); }
};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* lib : {"TESTMOD1.so", "TESTRAW.so"}) {
      ws_.Install(lib, qv::loader_test::TestModules());
    }
  }
  qv::testing::TempWorkstation ws_;
};

TEST_F(LoaderTest, EveryCallAfterALoadStartsFromTheInitialValues) {
  // The library is kept mapped by an extra reference, so that only the frame
  // can give the second call its fresh storage; the mapped-entries counter
  // proves the library stayed.
  void* pin = dlopen(qv::sys::MapLibraryPath(kMod1).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(pin, nullptr);
  for (const char* entries : {"0001", "0002"}) {
    Mod1Items items;
    EXPECT_EQ(CallProgram(kMod1, items.All()), 43);
    EXPECT_EQ(items.Root(), kBlankRoot);
    EXPECT_EQ(items.Entries(), entries);
  }
  dlclose(pin);
}

TEST_F(LoaderTest, StorageIsKeptWhileAnyLoadHoldsTheLibrary) {
  Library first, second;
  ASSERT_EQ(first.Load(kMod1), 0);
  ASSERT_EQ(second.Load(kMod1), 0);
  Mod1Items a;
  first.Call("TESTMOD1", a.All());
  EXPECT_EQ(a.Root(), kBlankRoot);

  // The other holder goes: no close-all yet, the storage of the first call stays.
  EXPECT_EQ(second.Unload(), 0);
  Mod1Items b;
  first.Call("TESTMOD1", b.All());
  EXPECT_EQ(b.Root(), std::string(50, 'X'));

  // The last unload runs the close-all (returning the program's code), and the
  // next load starts afresh.
  EXPECT_EQ(first.Unload(), 43);
  Mod1Items c;
  CallProgram(kMod1, c.All());
  EXPECT_EQ(c.Root(), kBlankRoot);
}

TEST_F(LoaderTest, ItemsBeyondTheDeclaredOnesAreIgnored) {
  Mod1Items items;
  char extra[8];
  std::memset(extra, '?', sizeof extra);
  std::vector<Item> passed = items.All();
  passed.push_back({extra, 8});
  EXPECT_EQ(CallProgram(kMod1, passed), 43);
  EXPECT_EQ(items.Seen(), "0003");
  EXPECT_EQ(std::string(extra, 8), std::string(8, '?'));
}

TEST_F(LoaderTest, ShortOrMissingNeededItemsAreRefusedWithoutRunning) {
  struct Case {
    const char* name;
    int count;        // items passed
    int second_len;   // length passed for item 2
    int third_len;    // length passed for item 3
    int rc;
    const char* line;  // "" when the call runs
    const char* seen;
  };
  const Case cases[] = {
      {"all three", 3, 4, 4, 43, "", "0003"},
      {"optional third absent", 2, 4, 4, 42, "", "0002"},
      {"longer item accepted", 3, 9, 4, 43, "", "0003"},
      {"second short", 3, 3, 4, qv::frame::kItemRefused, "TESTMOD1: item 2 has 3 bytes, needs 4\n", "????"},
      {"optional third short", 3, 4, 2, qv::frame::kItemRefused, "TESTMOD1: item 3 has 2 bytes, needs 4\n", "????"},
      {"needed second absent", 1, 4, 4, qv::frame::kItemRefused, "TESTMOD1: item 2 is missing, needs 4\n", "????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mod1Items items;
    std::vector<Item> passed = {{items.root, 50}, {items.seen, c.second_len}, {items.entries, c.third_len}};
    passed.resize(c.count);
    ::testing::internal::CaptureStdout();
    const int rc = CallProgram(kMod1, passed);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(items.Seen(), c.seen);
    if (c.rc == qv::frame::kItemRefused) {
      EXPECT_EQ(items.Root(), std::string(50, '?'));
    }
  }
}

TEST_F(LoaderTest, ItemsCrossByReferenceWithTheirLengths) {
  // The entry name is the file's stem, whichever way the path is written.
  for (const char* path : {"C:\\QV\\PRG\\TESTRAW", "C:\\QV\\PRG\\TESTRAW.DLL",
                           "C:\\QV\\PRG\\TESTRAW.dll      "}) {
    SCOPED_TRACE(path);
    char out[40];
    char other[3] = {'a', 'b', 'c'};
    std::memset(out, '?', sizeof out);
    EXPECT_EQ(CallProgram(path, {{out, 40}, {other, 3}}), 5);
    // The close-all ran at the unload and wrote into the caller's item.
    EXPECT_EQ(std::string(out, 32), "Count=2 40,3" + std::string(20, ' '));
  }
  EXPECT_EQ(CallProgram("C:\\QV\\PRG\\TESTRAW", "TESTRAW_OTHER", {}), 6);
}

TEST_F(LoaderTest, MissingLibraryOrEntryGivesACodeAndALine) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CallProgram("C:\\QV\\PRG\\NOSUCH", {}), qv::loader::kLibraryNotFound);
  std::string line = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(line.find("C:\\QV\\PRG\\NOSUCH"), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CallProgram("C:\\QV\\PRG\\TESTRAW", "NOENTRY", {}), qv::loader::kEntryNotFound);
  line = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(line.find("NOENTRY"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;

  // A file that is there but is no library.
  ws_.Write("C/QV/PRG/BROKEN.so", "not a library");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CallProgram("C:\\QV\\PRG\\BROKEN.DLL", {}), qv::loader::kLibraryNotFound);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("BROKEN"), std::string::npos);

  Library none;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(none.Call("TESTRAW", {}), qv::loader::kLibraryNotFound);
  EXPECT_FALSE(::testing::internal::GetCapturedStdout().empty());
  EXPECT_EQ(none.Unload(), 0);
}

TEST_F(LoaderTest, UnloadHooksRunAfterTheCloseAllAndUntilRemoved) {
  char out[32];
  std::vector<std::string> seen;
  const int id = qv::loader::AddUnloadHook([&](const std::string& path) {
    seen.push_back(path + " " + out[0]);
  });
  CallProgram("C:\\QV\\PRG\\TESTRAW.DLL   ", {{out, 32}});
  qv::loader::RemoveUnloadHook(id);
  CallProgram("C:\\QV\\PRG\\TESTRAW", {{out, 32}});
  EXPECT_EQ(seen, std::vector<std::string>{"C:\\QV\\PRG\\TESTRAW.DLL C"});
}

}  // namespace
