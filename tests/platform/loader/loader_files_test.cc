// A module's open files at its unload.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/paths.h"
#include "tests/platform/loader/test_modules.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::loader::Item;

constexpr char kMod2[] = "C:\\QV\\PRG\\TESTMOD2";

struct Statuses {
  char open[2] = {'?', '?'};
  char lock[2] = {'?', '?'};
  std::vector<Item> All() { return {{open, 2}, {lock, 2}}; }
  std::string Open() const { return std::string(open, 2); }
  std::string Lock() const { return std::string(lock, 2); }
};

TEST(LoaderFiles, AFileLeftOpenIsClosedAtUnloadAndOpensAgain) {
  qv::testing::TempWorkstation ws;
  ws.Install("TESTMOD2.so", qv::loader_test::TestModules());
  // Kept mapped by an extra reference: only the close-all, not the dynamic
  // loader's unmapping, may close the module's file.
  void* pin = dlopen(qv::sys::MapLibraryPath(kMod2).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(pin, nullptr);

  qv::loader::Library lib;
  ASSERT_EQ(lib.Load(kMod2), 0);
  Statuses first;
  lib.Call("TESTMOD2", first.All());
  EXPECT_EQ(first.Open(), "00");
  EXPECT_EQ(first.Lock(), "00");
  // Still loaded: the storage, and with it the open file, is the first call's.
  Statuses kept;
  lib.Call("TESTMOD2", kept.All());
  EXPECT_EQ(kept.Open(), "41");
  lib.Unload();

  // The module's open (and its record lock) went with the unload.
  qv::rf::FileDescriptor d;
  d.select_name = "TESTMOD2";
  d.record_length = 10;
  d.keys = {qv::rf::Key({{0, 4}})};
  qv::rf::RecordFile mine(d);
  mine.set_path("C:\\QV\\TMP\\TESTMOD2.DTA");
  ASSERT_TRUE(mine.Open(qv::rf::OpenMode::kUpdate).ok());
  mine.SetRecord("0001");
  EXPECT_TRUE(mine.ReadKey(true).is("00"));
  mine.Close();

  for (int call = 0; call < 2; ++call) {
    Statuses again;
    qv::loader::CallProgram(kMod2, again.All());
    EXPECT_EQ(again.Open(), "00");
    EXPECT_EQ(again.Lock(), "00");
  }
  dlclose(pin);
}

}  // namespace
