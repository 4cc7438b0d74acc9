// A test double of the platform's door to the operating system (env.h): it
// passes every call to the host's Env and fails the ones a test asks for, as
// the host would fail them.
//
//   FaultEnv env;                        // in place of the host's Env
//   env.FillDiskAfter(100);              // the disk holds 100 more bytes
//   env.FailRenames(EIO);                // every rename fails
//   env.FailListing(host_folder, EACCES);
//
// A full disk takes what fits of a write and answers ENOSPC for the rest, as
// a short write of a real full disk does; every file opened for writing
// through the double draws on the same room. Faults stay until cleared.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/sys/env.h"

namespace qv::testing {

class FaultEnv : public sys::EnvWrapper {
 public:
  FaultEnv();  // wraps the host's Env and puts itself in place of it
  ~FaultEnv() override;

  void FillDiskAfter(std::size_t bytes);
  void FailRenames(int err) { rename_error_ = err; }
  void FailListing(const std::string& host_folder, int err) { listing_errors_[host_folder] = err; }
  void FixedClock(std::int64_t seconds) { clock_ = seconds; }
  void Clear();

  // The bytes written through the double since it was made.
  std::size_t written() const { return written_; }

  int NewWritableFile(const std::string& path, sys::WriteMode mode, unsigned permissions,
                      std::unique_ptr<sys::WritableFile>* out) override;
  int NewTempFile(const std::string& folder, const std::string& prefix, unsigned permissions,
                  std::string* path, std::unique_ptr<sys::WritableFile>* out) override;
  int RenameFile(const std::string& from, const std::string& to, bool replace) override;
  int ListFolder(const std::string& path, std::vector<std::string>* names) override;
  std::int64_t NowSeconds() override;

 private:
  class File;

  bool disk_limited_ = false;
  std::size_t room_ = 0;
  std::size_t written_ = 0;
  int rename_error_ = 0;
  std::map<std::string, int> listing_errors_;
  std::int64_t clock_ = -1;
  sys::ScopedEnv scope_;
};

}  // namespace qv::testing
