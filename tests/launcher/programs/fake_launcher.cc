// A test program in the place of the report launcher QVMAP00. It records what
// it received and what the main program's sign-on channel answers, as one
// line appended to $QV_TEST_LAUNCHER_LOG:
//
//   argc=2 arg1="TESTE     <48 blanks>" user="TESTE     " confirm=S also=N
//
// The user is taken as the launcher takes it: the first ten characters of the
// command line after its leading blanks. confirm is the answer for that user,
// also the answer for $QV_TEST_ASK_ALSO when set ("-" otherwise): S
// confirmed, N refused, X no channel. With $QV_TEST_LAUNCHER_HOLD set it then
// keeps running while that file exists (at most a minute), as a launcher
// whose user is still at work.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/signon_channel/channel_client.h"

namespace {

std::string Setting(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

char Ask(const std::string& user) {
  std::string user10 = user;
  user10.resize(10, ' ');
  switch (qv::signon::ConfirmSignedOnUser(user10.data())) {
    case qv::signon::Confirmation::kConfirmed:
      return 'S';
    case qv::signon::Confirmation::kRefused:
      return 'N';
    case qv::signon::Confirmation::kNoChannel:
      break;
  }
  return 'X';
}

}  // namespace

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  const std::size_t first = line.find_first_not_of(' ');
  std::string user = first == std::string::npos ? "" : line.substr(first, 10);
  user.resize(10, ' ');

  const char confirm = Ask(user);
  const std::string also = Setting("QV_TEST_ASK_ALSO");
  const char also_answer = also.empty() ? '-' : Ask(also);

  std::string record = "argc=" + std::to_string(argc);
  if (argc > 1) record += " arg1=\"" + std::string(argv[1]) + "\"";
  record += " user=\"" + user + "\" confirm=" + confirm + " also=" + also_answer + "\n";
  const std::string log = Setting("QV_TEST_LAUNCHER_LOG");
  if (!log.empty()) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      (void)!::write(fd, record.data(), record.size());
      ::close(fd);
    }
  }

  const std::string hold = Setting("QV_TEST_LAUNCHER_HOLD");
  if (!hold.empty()) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(hold.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return 0;
}
