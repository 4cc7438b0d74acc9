#include "common/posting/step_retry.h"

#include <chrono>
#include <string>
#include <thread>

namespace qv::posting {

bool IsRecordLocked(rf::Status s) { return s.runtime_error() == rf::rt::kRecordLocked; }

rf::Status ReadLockedWithRetry(rf::RecordFile& file, const StepRetry& retry) {
  // A failed read may leave the record area changed: keep the key's bytes.
  const std::string wanted(file.record_view());
  rf::Status s;
  for (int attempt = 1;; ++attempt) {
    file.SetRecord(wanted);
    s = file.ReadKey(/*lock=*/true);
    if (!IsRecordLocked(s) || attempt >= retry.attempts) return s;
    if (retry.pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(retry.pause_ms));
  }
}

}  // namespace qv::posting
