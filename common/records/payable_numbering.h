// TitleNumbering: the numbers of new payable titles, reserved on the title
// file by placeholder titles so that every workstation entering titles at the
// same time gets a number of its own.
//
//   Reserve  the number after the highest one below 999999 (000001 on an
//            empty file), its placeholder written at once. A placeholder
//            write that meets the number already on file (another
//            workstation reserved it meanwhile) takes the next number, up to
//            kReserveAttempts times; past 999999 nothing is reserved and the
//            caller shows kNumberingRefusedText.
//   Adopt    a placeholder met by number becomes this run's reservation,
//            whichever workstation wrote it.
//   Release  the reserved number's record, read under a lock, is deleted
//            while it is still a placeholder (a title stored there stays);
//            in every case the reservation ends.
//   Stored   the title replaced the placeholder: the reservation ends.
//
// A reservation is held only while the flag is "1" and the number is not
// 000000. The file must be open for update with manual locks.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kReserveAttempts = 100;
inline constexpr char kNumberingRefusedText[] = "Numeração inválida";

enum class ReserveOutcome {
  kReserved,  // number() holds the new number, its placeholder on file
  kRefused,   // no number left below or at 999999: nothing written
  kFailed,    // the file answered with an error; status() says which
};

class TitleNumbering {
 public:
  ReserveOutcome Reserve(rf::RecordFile& titles);
  void Adopt(std::string_view number6);
  void Release(rf::RecordFile& titles);
  void Stored() { End(); }

  bool reserved() const;
  const char* number() const { return number_; }
  // True when `number6` is this run's reserved number.
  bool Holds(std::string_view number6) const;
  rf::Status status() const { return status_; }

 private:
  void End();

  char flag_ = '0';
  char number_[6] = {'0', '0', '0', '0', '0', '0'};
  rf::Status status_;
};

}  // namespace qv::records
