/*
 * Stands between the platform code and the host's Env, checking the faults a test has set before
 * forwarding to target(). Files opened for writing come back wrapped in File, which counts bytes
 * and draws on room_ through a pointer to the FaultEnv, so the double must outlive them.
 */
#include "tests/support/fault_env.h"

#include <cerrno>

namespace qv::testing {

class FaultEnv::File : public sys::WritableFile {
 public:
  File(FaultEnv* env, std::unique_ptr<sys::WritableFile> file)
      : env_(env), file_(std::move(file)) {}

  int Append(std::string_view bytes) override {
    std::size_t fits = bytes.size();
    // After FillDiskAfter(100), a first append of 60 leaves room for 40; a second of 60 writes 40
    // and returns ENOSPC.
    if (env_->disk_limited_ && fits > env_->room_) fits = env_->room_;
    if (fits > 0) {
      // A host error returns before written_ and room_ change.
      if (const int err = file_->Append(bytes.substr(0, fits))) return err;
      env_->written_ += fits;
      if (env_->disk_limited_) env_->room_ -= fits;
    }
    return fits == bytes.size() ? 0 : ENOSPC;
  }
  int Sync() override { return file_->Sync(); }
  int Close() override { return file_->Close(); }

 private:
  FaultEnv* env_;
  std::unique_ptr<sys::WritableFile> file_;
};

// scope_ is declared last, so it is built after the fault fields and destroyed before them.
FaultEnv::FaultEnv() : EnvWrapper(sys::DefaultEnv()), scope_(this) {}

FaultEnv::~FaultEnv() = default;

void FaultEnv::FillDiskAfter(std::size_t bytes) {
  disk_limited_ = true;
  room_ = bytes;
}

// written_ is kept, as it counts over the double's whole life; room_ is ignored while
// disk_limited_ is false.
void FaultEnv::Clear() {
  disk_limited_ = false;
  rename_error_ = 0;
  listing_errors_.clear();
  clock_ = -1;
}

int FaultEnv::NewWritableFile(const std::string& path, sys::WriteMode mode, unsigned permissions,
                              std::unique_ptr<sys::WritableFile>* out) {
  std::unique_ptr<sys::WritableFile> file;
  if (const int err = target().NewWritableFile(path, mode, permissions, &file)) return err;
  *out = std::make_unique<File>(this, std::move(file));
  return 0;
}

int FaultEnv::NewTempFile(const std::string& folder, const std::string& prefix,
                          unsigned permissions, std::string* path,
                          std::unique_ptr<sys::WritableFile>* out) {
  std::unique_ptr<sys::WritableFile> file;
  if (const int err = target().NewTempFile(folder, prefix, permissions, path, &file)) return err;
  *out = std::make_unique<File>(this, std::move(file));
  return 0;
}

int FaultEnv::RenameFile(const std::string& from, const std::string& to, bool replace) {
  if (rename_error_ != 0) return rename_error_;
  return target().RenameFile(from, to, replace);
}

int FaultEnv::ListFolder(const std::string& path, std::vector<std::string>* names) {
  // The path must match the string given to FailListing exactly.
  const auto it = listing_errors_.find(path);
  if (it != listing_errors_.end()) return it->second;
  return target().ListFolder(path, names);
}

// A negative clock_ means the host's time, so 0 is still a valid fixed time.
std::int64_t FaultEnv::NowSeconds() { return clock_ >= 0 ? clock_ : target().NowSeconds(); }

}  // namespace qv::testing
