#include "platform/recfile/status.h"

namespace qv::rf {

std::string Status::text() const {
  if (c[0] != '9') return std::string(c, 2);
  const int n = runtime_error();
  std::string t = "9/";
  t += static_cast<char>('0' + n / 100);
  t += static_cast<char>('0' + n / 10 % 10);
  t += static_cast<char>('0' + n % 10);
  return t;
}

}  // namespace qv::rf
