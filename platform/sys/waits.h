// What a process lets go of before it waits on something outside itself: the
// user at a form, a child program it started. A layer that holds something
// other processes may be held back by while this one waits (a read snapshot
// of a data file keeps other processes' logs from starting over) registers a
// routine here, and the places that wait call BeforeWait. Per thread, as the
// things held are.
#pragma once

namespace qv::sys {

using LetGoFn = void (*)();

// Adds `fn` to the routines BeforeWait calls on this thread (once each).
void AddBeforeWait(LetGoFn fn);
// Calls each routine added on this thread.
void BeforeWait();

}  // namespace qv::sys
