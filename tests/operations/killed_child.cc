/*
 * Forks a child to run a body, then either kills it a given delay after its first tell or, for a
 * negative delay, times the span from its first tell to its second.
 */
#include "tests/operations/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/forms/forms.h"

namespace ops::testing {
namespace {

// An unset, non-numeric or non-positive setting gives 30.
const int kKills = [] {
  const char* setting = std::getenv("QV_KILLS");
  return setting != nullptr && std::atoi(setting) > 0 ? std::atoi(setting) : 30;
}();

}  // namespace

int Kills() { return kKills; }

Clock::duration RunInChild(const std::function<void(const std::function<void()>& tell)>& body,
                           Clock::duration delay) {
  int told[2];
  if (pipe(told) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(told[0]);
    qv::forms::ResetForms();
    body([&] { (void)!write(told[1], "!", 1); });
    _exit(0);
  }
  // With the parent's write end closed, a child that ends without telling gives end of file, so
  // the read below returns instead of blocking.
  close(told[1]);
  char c;
  const bool chosen = read(told[0], &c, 1) == 1;
  const Clock::time_point from = Clock::now();
  Clock::duration took{};
  if (chosen && delay >= Clock::duration::zero()) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count();
    // For example, 1500000000 ns splits into 1 s and 500000000 ns.
    const timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&t, nullptr);
    ::kill(child, SIGKILL);
  } else if (chosen && read(told[0], &c, 1) == 1) {
    took = Clock::now() - from;
  }
  close(told[0]);
  waitpid(child, nullptr, 0);
  return took;
}

}  // namespace ops::testing
