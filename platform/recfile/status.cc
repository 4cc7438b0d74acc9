/*
 * Turns a status into printable text and maps errno values onto statuses; class 9 needs decoding
 * because its second character is a binary byte.
 */
#include "platform/recfile/status.h"

#include <cerrno>

namespace qv::rf {

std::string Status::text() const {
  if (c[0] != '9') return std::string(c, 2);
  const int n = runtime_error();
  // Three fixed digits cover 0-255: 7 splits into 0, 0 and 7, giving "9/007".
  std::string t = "9/";
  t += static_cast<char>('0' + n / 100);
  t += static_cast<char>('0' + n / 10 % 10);
  t += static_cast<char>('0' + n % 10);
  return t;
}

Status StatusFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return Status::Runtime(rt::kNoFolder);
    case EACCES:
    case EPERM:
    case EROFS:
      return Status::Runtime(rt::kNoPermission);
    case ENOSPC:
    case EDQUOT:
      return Status::Runtime(rt::kNoSpace);
    default:
      return Status::Of(st::kIoError);
  }
}

}  // namespace qv::rf
