// A program run in a child process and killed at a chosen moment of its
// run, for the kill tests of the operation programs.
#pragma once

#include <chrono>
#include <functional>

namespace ops::testing {

using Clock = std::chrono::steady_clock;

// The number of kills a kill test makes: the setting QV_KILLS, for a longer
// campaign by hand, or 30. Read when the test program starts, before any
// test's workstation puts its own settings in place.
int Kills();

// Runs `body` in a child process with a fresh forms run-time. The child calls
// `tell` when the user has made the choice that starts the run, and again at
// the first screen after it. The child is killed `delay` after the first
// call (never, when `delay` is negative). Returns how long the run took
// between the two calls, for a child not killed (zero otherwise).
Clock::duration RunInChild(const std::function<void(const std::function<void()>& tell)>& body,
                           Clock::duration delay);

}  // namespace ops::testing
