/*
 * Each run forks the test process, does the work in the child and reaps it with waitpid before
 * returning. RunAndKill picks its moment by the clock alone, while RunAndKillAfterTold takes it
 * from bytes the child sends through a pipe. Both let the server finish statements of a killed
 * child before the caller looks at its files.
 */
#include "tests/support/random_kills.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/forms/forms.h"
#include "tests/support/server_slot.h"

namespace qv::testing {

namespace {

pid_t StartChild(const std::function<void()>& work) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    work();
    // _exit skips exit handlers and static destructors, and does not flush stdio buffers copied
    // from the parent, which would print their text twice.
    _exit(0);
  }
  return pid;
}

}  // namespace

std::chrono::microseconds RandomKills::Time(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartChild(work);
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

bool RandomKills::RunAndKill(const std::function<void()>& work, std::chrono::microseconds within) {
  std::uniform_int_distribution<long long> pause(0, within.count());
  // Drawn in the parent, so that rng_ moves on from call to call; a draw in the child would be
  // lost with it.
  const std::chrono::microseconds wait(pause(rng_));
  const pid_t pid = StartChild(work);
  std::this_thread::sleep_for(wait);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs. When it returns the pid the child
  // is already reaped, and that pid must no longer be signalled.
  const bool ended = waitpid(pid, &status, WNOHANG) == pid;
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    AwaitServerStatementsEnded();
  }
  return ended;
}

std::chrono::steady_clock::duration RandomKills::RunAndKillAfterTold(
    const std::function<void(const std::function<void()>& tell)>& work,
    std::chrono::steady_clock::duration delay) {
  using Clock = std::chrono::steady_clock;
  int told[2];
  if (pipe(told) != 0) throw std::runtime_error("pipe");
  const pid_t child = StartChild([&] {
    close(told[0]);
    forms::ResetForms();
    work([&] { (void)!write(told[1], "!", 1); });
  });
  // Without this close, the read below would wait forever on a child that ends without telling;
  // now it gets end of file and `chosen` is false.
  close(told[1]);
  char c;
  const bool chosen = read(told[0], &c, 1) == 1;
  const Clock::time_point from = Clock::now();
  Clock::duration took{};
  if (chosen && delay >= Clock::duration::zero()) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count();
    // tv_nsec must stay below one second: 1500000000 ns becomes 1 s and 500000000 ns.
    const timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&t, nullptr);
    kill(child, SIGKILL);
  } else if (chosen && read(told[0], &c, 1) == 1) {
    // Reached only with a negative delay. A child that ends before its second call leaves the time
    // at zero.
    took = Clock::now() - from;
  }
  close(told[0]);
  int status = 0;
  waitpid(child, &status, 0);
  AwaitServerStatementsEnded();
  return took;
}

int RandomKills::Count(int fixed) {
  const char* v = std::getenv("QVTEST_KILLS");
  if (v == nullptr || *v == '\0') return fixed;
  const int n = std::atoi(v);
  // Text that is no number, zero and negative values fall back to `fixed`.
  return n > 0 ? n : fixed;
}

}  // namespace qv::testing
