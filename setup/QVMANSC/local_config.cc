// Record 1 of C:\QV\PRG\QVMAN.DTA: every writer opens the file for update,
// reads the record, replaces its own fields, rewrites it and closes the file.
// A file without record 1 (left by a run that ended early, or made by hand)
// gets the record of a new file, 28 zeros, so that every writer and reader
// finds it.
#include <cstring>

#include "common/records/local_config_record.h"
#include "platform/sys/files.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {

namespace cfg = qv::records::local_config;

void OpenConfigRecord(SetupState& s) {
  s.config.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kAutomatic);
  s.config.set_relative_key(cfg::kRecordNumber);
  if (!s.config.ReadKey().ok()) {
    s.config.SetRecord(cfg::kZeros);
    s.config.set_relative_key(cfg::kRecordNumber);
    s.config.Write();
  }
}

void RewriteConfigRecord(SetupState& s) {
  s.config.set_relative_key(cfg::kRecordNumber);
  s.config.Rewrite();
  s.config.Close();
}

void CreateConfigWhenMissing(SetupState& s) {
  // Opening for update makes a missing file and never empties one.
  OpenConfigRecord(s);
  s.config.Close();
}

void ReadWorkingValues(SetupState& s) {
  s.config.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  s.config.set_relative_key(cfg::kRecordNumber);
  s.config.ReadKey();
  const char* r = s.config.record();
  std::memcpy(s.batch, r + cfg::kBatch, cfg::kBatchWidth);
  std::memcpy(s.value_file, r + cfg::kValueFile, cfg::kValueFileWidth);
  std::memcpy(s.check_date, r + cfg::kCheckDate, cfg::kCheckDateWidth);
  s.config.Close();
}

void StoreBatchNumber(SetupState& s) {
  OpenConfigRecord(s);
  std::memcpy(s.config.record() + cfg::kBatch, s.batch, cfg::kBatchWidth);
  RewriteConfigRecord(s);
}

namespace {

void StoreDate(SetupState& s, const char* date8) {
  OpenConfigRecord(s);
  std::memcpy(s.config.record() + cfg::kCheckDate, date8, cfg::kCheckDateWidth);
  RewriteConfigRecord(s);
}

}  // namespace

void StoreCheckDate(SetupState& s) { StoreDate(s, s.today); }

void RestoreCheckDate(SetupState& s) { StoreDate(s, s.check_date); }

}  // namespace qvmansc
