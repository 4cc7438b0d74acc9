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

  // How many kills a test makes: `fixed`, or the number in QVTEST_KILLS when it
  // is set (a larger campaign run by hand; the name is outside the QV_
  // settings that every test puts aside).
  static int Count(int fixed);

 private:
  std::mt19937 rng_;
};

}  // namespace qv::testing
