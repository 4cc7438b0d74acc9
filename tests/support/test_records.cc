#include "tests/support/test_records.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qv::testing {

namespace {

void Write(const rf::FileDescriptor& d, std::string_view path, rf::OpenMode mode,
           const std::vector<std::string>& records) {
  rf::RecordFile f(d);
  f.set_path(path);
  // A holder that was just killed keeps its hold on a server file until the
  // server has seen its connection end, which takes a moment on a busy
  // machine: a file held that way is tried again for a while.
  rf::Status opened = f.Open(mode);
  for (int tries = 0; opened.runtime_error() == rf::rt::kFileLocked && tries < 200; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    opened = f.Open(mode);
  }
  if (!opened.ok()) throw std::runtime_error("open " + std::string(path) + " " + opened.text());
  for (const std::string& r : records) {
    f.SetRecord(r);
    const rf::Status s = f.Write();
    if (!s.ok()) throw std::runtime_error("write " + s.text());
  }
  f.Close();
}

}  // namespace

void PutRecords(const rf::FileDescriptor& d, std::string_view path,
                const std::vector<std::string>& records) {
  Write(d, path, rf::OpenMode::kUpdate, records);
}

void ReplaceRecords(const rf::FileDescriptor& d, std::string_view path,
                    const std::vector<std::string>& records) {
  Write(d, path, rf::OpenMode::kOutput, records);
}

std::vector<std::string> ReadRecords(const rf::FileDescriptor& d, std::string_view path) {
  std::vector<std::string> out;
  // A missing file is not opened at all: for a file without a status item
  // the open's "35" would go to the error report. The programs' existence
  // check answers, which knows the files on a server.
  rf::RecordFile f(d);
  f.set_path(path);
  if (qv::sys::FileExists(qv::sys::MapPath(path)) != 0) return out;
  if (!f.Open(rf::OpenMode::kInput).ok()) return out;
  while (f.ReadNext().ok()) out.emplace_back(f.record_view());
  f.Close();
  return out;
}

std::string Digits(long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace qv::testing
