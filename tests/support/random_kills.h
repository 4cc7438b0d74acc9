// Work run in a child process and killed with SIGKILL at a point drawn at
// random, for the tests that a run killed anywhere leaves its files as before
// it or as after it, never between. The child is a fork of the test process,
// so it runs the program exactly as the whole-program tests do (through the
// loader, its screens answered from a dialog script).
#pragma once

#include <chrono>
#include <functional>
#include <random>

namespace qv::testing {

class RandomKills {
 public:
  explicit RandomKills(unsigned seed) : rng_(seed) {}

  // Runs `work` in a child to its end; how long the child took.
  std::chrono::microseconds Time(const std::function<void()>& work);
  // Runs `work` in a child and kills it after a pause drawn between 0 and
  // `within`; true when the child had already ended by itself.
  bool RunAndKill(const std::function<void()>& work, std::chrono::microseconds within);

  // Runs `work` in a child with a fresh forms run-time; the child calls its
  // argument `tell` when the user has made the choice that starts the run,
  // and again at the first screen after it. The child is killed `delay`
  // after the first call (never, when `delay` is negative). Returns how long
  // the run took between the two calls, for a child not killed (zero
  // otherwise). For runs whose moment of interest is a small part of the
  // program's whole time.
  static std::chrono::steady_clock::duration RunAndKillAfterTold(
      const std::function<void(const std::function<void()>& tell)>& work,
      std::chrono::steady_clock::duration delay);

  // How many kills a test makes: `fixed`, or the number in QVTEST_KILLS when it
  // is set (a larger campaign run by hand; the name is outside the QV_
  // settings that every test puts aside).
  static int Count(int fixed);

 private:
  std::mt19937 rng_;
};

}  // namespace qv::testing
