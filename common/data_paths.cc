/*
 * Finds the data root and joins suffixes to it in fixed, blank-padded fields. The reader puts the
 * default in first and overwrites it only after a good read, so each failure that returns leaves a
 * usable root. The path builder then takes the root up to its first blank.
 */
#include "common/data_paths.h"

#include <cstring>

#include "platform/sys/fields.h"
#include "platform/sys/files.h"

namespace qv::common {

rf::FileDescriptor DataRootDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "DataRootRecord";
  d.organization = rf::Organization::kLineSequential;
  d.record_length = kDataRootWidth;
  d.has_status_item = false;
  return d;
}

void InitialDataRoot(char* root50) { qv::sys::PutBytes(root50, 0, kDataRootWidth, "C:"); }

DataRootSource ReadDataRoot(rf::RecordFile& ini, char* root50) {
  // The field is "C:" unless line 1 replaces it, whatever a program did with
  // it before this call.
  InitialDataRoot(root50);
  // The path stays set in the caller's file object for later calls.
  if (ini.path().empty()) ini.set_path(kDataRootPath);

  if (qv::sys::FileExists(ini.path()) != 0) return DataRootSource::kMissing;

  if (!ini.Open(rf::OpenMode::kInput, rf::LockMode::kAutomatic).ok()) {
    return DataRootSource::kUnreadable;
  }
  const rf::Status read = ini.ReadNext();
  DataRootSource source = DataRootSource::kFromFile;
  // Tested before the general failure, since the end of the file is not ok either.
  if (read.at_end()) {
    source = DataRootSource::kEmpty;
  } else if (!read.ok()) {
    source = DataRootSource::kUnreadable;
  } else {
    std::memcpy(root50, ini.record(), kDataRootWidth);
  }
  ini.Close();
  return source;
}

int DataRootLength(const char* root50) {
  for (int i = 0; i < kDataRootWidth; ++i) {
    if (root50[i] == ' ') return i;
  }
  return kDataRootWidth;
}

void BuildDataPaths(const char* root50, char* path100, std::string_view suffix) {
  const int root = DataRootLength(root50);
  std::memcpy(path100, root50, root);
  // With root "D:\DATA" the suffix starts at byte 7 and has 93 bytes left.
  qv::sys::PutBytes(path100, root, kDataPathWidth - root, suffix);
}

}  // namespace qv::common
