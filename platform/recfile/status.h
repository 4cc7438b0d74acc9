// The two-character file status that every record-file operation returns.
//
// First character: "0" success, "1" end of file, "2" invalid key, above "2" an
// error. Class "9" carries a run-time error number (0-255) as one binary byte
// in the second character.
#pragma once

#include <string>

namespace qv::rf {

struct Status {
  char c[2] = {'0', '0'};

  static Status Of(const char* two) { return Status{{two[0], two[1]}}; }
  static Status Runtime(int error_number) {
    return Status{{'9', static_cast<char>(static_cast<unsigned char>(error_number))}};
  }

  bool ok() const { return c[0] == '0'; }
  bool at_end() const { return c[0] == '1'; }
  bool invalid_key() const { return c[0] == '2'; }
  bool error() const { return c[0] > '2'; }
  bool is(const char* two) const { return c[0] == two[0] && c[1] == two[1]; }
  // The run-time error number of a class "9" status, -1 otherwise.
  int runtime_error() const {
    return c[0] == '9' ? static_cast<unsigned char>(c[1]) : -1;
  }
  // "00", "23", ... or "9/068" for class 9; for messages and reports.
  std::string text() const;
};

inline bool operator==(const Status& a, const Status& b) {
  return a.c[0] == b.c[0] && a.c[1] == b.c[1];
}

// The statuses the handler gives.
namespace st {
inline constexpr char kOk[] = "00";
inline constexpr char kDuplicateAlternate[] = "02";  // write/rewrite made an alternate-key duplicate
inline constexpr char kAtEnd[] = "10";
inline constexpr char kDuplicateKey[] = "22";  // prime or unique alternate key already on file
inline constexpr char kNotFound[] = "23";
inline constexpr char kBoundary[] = "24";  // relative record number 0 on a write
inline constexpr char kIoError[] = "30";
inline constexpr char kMissingFile[] = "35";
inline constexpr char kModeNotAllowed[] = "37";  // open mode the file kind does not allow
inline constexpr char kDescriptorMismatch[] = "39";
inline constexpr char kAlreadyOpen[] = "41";
inline constexpr char kNotOpen[] = "42";  // close of a closed file
inline constexpr char kNoPosition[] = "46";  // read next without a valid position
inline constexpr char kReadNotAllowed[] = "47";
inline constexpr char kWriteNotAllowed[] = "48";
inline constexpr char kUpdateNotAllowed[] = "49";
}  // namespace st

// Run-time error numbers carried by class "9".
namespace rt {
inline constexpr int kNoSpace = 7;
inline constexpr int kNoFolder = 9;
inline constexpr int kNotFound = 13;
inline constexpr int kNoPermission = 37;
inline constexpr int kCorrupt = 41;
inline constexpr int kConnectionLost = 42;
inline constexpr int kFileLocked = 65;
inline constexpr int kRecordLocked = 68;
inline constexpr int kBadIndexedFile = 71;
inline constexpr int kNetworkError = 208;
}  // namespace rt

// The status of a host file-system failure: a missing folder, no permission
// and a full disk carry their run-time error numbers; anything else is "30".
Status StatusFromErrno(int err);

}  // namespace qv::rf
