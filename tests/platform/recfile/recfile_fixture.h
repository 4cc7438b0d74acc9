// Shared pieces of the record-file tests: a throw-away workstation tree, the
// descriptors of the file shapes the programs use, and a record builder.
//
// The same tests run twice (CMakeLists.txt): on the local store, and with
// QV_RECFILE_TEST_BACKEND=server on a PostgreSQL test server.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recfile/recfile.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/paths.h"
#include "tests/platform/recfile/server_slot.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace qv::rf::testing {

// A fresh workstation tree (the shared one) used as QV_HOME for one test,
// removed when the test ends.
//
// In the server run (server_slot.h) the tree's data files lie in the data
// root C:, on a database of the test's own: QV_SERVER_ROOT is "C:", Path()
// names files in C:\QV\DTA of the tree (indexed ones then live on the
// server), and OtherWorkstation() is a second tree whose programs reach the
// same server files by the same system paths. In the local run Path() names
// files at the top of the tree, and the other workstation is this one.
class TempHome {
 public:
  TempHome() : home_(ws_.root().string()), data_(home_) {
    // The settings that choose the run and name the test server are QV_
    // settings too: the tree put them aside with the rest, and the test and
    // the helpers it starts still need them.
    for (const auto& [name, value] : run_settings_) ::setenv(name.c_str(), value.c_str(), 1);
    if (ServerRun()) {
      slot_ = std::make_unique<ServerSlot>();
      if (slot_->conninfo().empty()) ADD_FAILURE() << "no test database: " << slot_->why();
      data_ = home_ + "/C/QV/DTA";
      std::filesystem::create_directories(data_);
      std::filesystem::create_directories(home_ + "/WS2");
      ::setenv("QV_SERVER_ROOT", "C:", 1);
      ::setenv("QV_SERVER", slot_->conninfo().c_str(), 1);
    }
    sys::ResetPathSettings();
  }
  ~TempHome() {
    // The server's sessions and the slot go before the tree and its
    // settings do.
    CloseIdleServerSessions();
    slot_.reset();
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  static bool OnServer() { return ServerRun(); }

  // The workstation root (QV_HOME).
  const std::string& root() const { return home_; }
  // A data file's host path.
  std::string Path(const std::string& name) const { return data_ + "/" + name; }
  // A path below the workstation root.
  std::string Host(const std::string& below_root) const { return home_ + "/" + below_root; }
  // How a program on either workstation names a data file.
  std::string SystemPath(const std::string& name) const {
    return OnServer() ? "C:\\QV\\DTA\\" + name : Path(name);
  }
  // The root of a second workstation on the same data root.
  std::string OtherWorkstation() const { return OnServer() ? home_ + "/WS2" : home_; }

  // A setting for the rest of this tree's life.
  void Set(const std::string& name, const std::string& value) const { ws_.Set(name, value); }

  static std::string Read(const std::string& host) { return qv::testing::ReadHostFile(host); }
  static void Write(const std::string& host, const std::string& bytes) {
    qv::testing::WriteHostFile(host, bytes);
  }

 private:
  static std::vector<std::pair<std::string, std::string>> RunSettings() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* name : {"QV_RECFILE_TEST_BACKEND", "QV_TEST_SERVER", "QV_RUN_KILLS"}) {
      if (const char* v = std::getenv(name)) out.emplace_back(name, v);
    }
    return out;
  }

  // Taken before the tree clears the settings.
  std::vector<std::pair<std::string, std::string>> run_settings_ = RunSettings();
  qv::testing::TempWorkstation ws_{"rf", {}};
  std::string home_;
  std::string data_;
  std::unique_ptr<ServerSlot> slot_;
};

// The vehicle file's shape: plate 0/9 unique, fleet number 9/9 unique,
// description 18/20 with duplicates.
inline FileDescriptor VehicleShape(int length = 60) {
  FileDescriptor d;
  d.select_name = "VEICULO";
  d.organization = Organization::kIndexed;
  d.record_length = length;
  d.keys = {Key({{0, 9}}), Key({{9, 9}}), Key({{18, 20}}, true)};
  return d;
}

// A record of the vehicle shape; the rest of the record is blanks.
inline std::string Vehicle(const std::string& plate, const std::string& fleet,
                           const std::string& desc, const std::string& tail = "",
                           int length = 60) {
  std::string r(static_cast<std::size_t>(length), ' ');
  r.replace(0, std::min<std::size_t>(plate.size(), 9), plate.substr(0, 9));
  r.replace(9, std::min<std::size_t>(fleet.size(), 9), fleet.substr(0, 9));
  r.replace(18, std::min<std::size_t>(desc.size(), 20), desc.substr(0, 20));
  r.replace(38, std::min<std::size_t>(tail.size(), 22), tail.substr(0, 22));
  return r;
}

inline std::string Plate(const RecordFile& f) {
  std::string p(f.record(), 9);
  while (!p.empty() && p.back() == ' ') p.pop_back();
  return p;
}

// Reads forward (or backward) until the status is not "00"/"02" and returns
// the plates read; `last` gets the status that ended it.
inline std::vector<std::string> Pass(RecordFile& f, bool forward, Status* last = nullptr,
                                     int limit = 1000) {
  std::vector<std::string> plates;
  for (int i = 0; i < limit; ++i) {
    const Status s = forward ? f.ReadNext() : f.ReadPrevious();
    if (!s.ok()) {
      if (last != nullptr) *last = s;
      break;
    }
    plates.push_back(Plate(f));
  }
  return plates;
}

inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t j = text.find(' ', i);
    out.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  if (text.empty()) out.clear();
  return out;
}

}  // namespace qv::rf::testing
