#include "common/missing_files.h"

#include "platform/sys/files.h"

namespace qv::common {

void CreateMissingFiles(std::span<rf::RecordFile* const> files) {
  for (rf::RecordFile* file : files) {
    if (qv::sys::FileExists(file->path()) == 0) continue;
    // Update mode, not output: two workstations that find the file missing at
    // once both open it, and neither can empty what the other just wrote.
    file->Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
    // A failed creation leaves nothing open; closing it anyway would only add
    // a "42" (fatal for a file without a status item).
    if (file->is_open()) file->Close();
  }
}

void CreateMissingFiles(std::initializer_list<rf::RecordFile*> files) {
  CreateMissingFiles(std::span<rf::RecordFile* const>(files.begin(), files.size()));
}

}  // namespace qv::common
