// The program frame: how every program of the system is entered, holds its
// working storage and is closed when its caller unloads it.
//
// A module program is a shared library with two exported entry points, which
// QV_MODULE defines:
//
//   extern "C" int NAME(int count, void* const* items, const int* lengths);
//   extern "C" int qv_cancel_cleanup(void);
//
// Working storage is one object of the program's STATE type (derived from
// ProgramState). It is created at the first entry after the library was
// loaded, its constructor setting the initial values (blanks everywhere, the
// declared values where the program gives them), and kept while the library
// stays loaded: a second call without an unload sees what the first left. The
// close-all destroys it after closing its files, so the next call after the
// next load starts from the initial values whatever the dynamic loader keeps
// mapped.
//
// Items bind by position: the caller's n-th item is the program's n-th
// declared item, and items beyond the declared list are never seen. Before the
// program runs, every declared item is checked:
//   * a passed item shorter than its declared length refuses the call;
//   * an item the caller did not pass (or passed as a null address) is absent:
//     allowed when the declaration says the program can do without it,
//     otherwise the call is refused like a short one.
// A refused call runs nothing, writes one line on the standard output
// ("QVMAN01: item 2 has 5 bytes, needs 10") and returns kItemRefused.
//
// Use, in the program's own source file:
//
//   struct VehicleRegisterState : qv::frame::ProgramState { ... };
//   void VehicleRegisterMain(VehicleRegisterState& s, qv::frame::Params& p);
//   constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};
//   QV_MODULE(QVMAN01, VehicleRegisterState, VehicleRegisterMain, kItems)
//
// A main program (a process, not a library) stands on the same frame with no
// items: main() returns RunMainProgram<STATE>(argc, argv, MAIN).
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::frame {

// The code a refused call returns (the loader's own codes are -1 and -2).
inline constexpr int kItemRefused = -3;

// One declared item of a program's parameter list.
struct ItemDecl {
  int length = 0;         // the bytes the program reads or writes
  bool optional = false;  // true: the program runs without it when it is not passed
};

inline constexpr std::span<const ItemDecl> kNoItems{};

// The program's view of its items. Items are numbered from 1, as parameter
// lists number them; only declared items are ever visible.
class Params {
 public:
  Params() = default;
  Params(std::span<const ItemDecl> declared, int count, void* const* items, const int* lengths);

  int declared() const { return static_cast<int>(declared_.size()); }
  // The declaration of item n (1 <= n <= declared()).
  const ItemDecl& declaration(int n) const { return declared_[n - 1]; }
  // True when the caller passed item n (1 <= n <= declared()).
  bool present(int n) const;
  // The caller's bytes of item n, nullptr when it is absent.
  char* item(int n) const;
  // The length the caller passed for item n (once the call is accepted, at
  // least the declared length), 0 when it is absent. Lets a program that takes several layouts under one
  // name tell its callers apart.
  int length(int n) const;

  // Main programs: the arguments after the program name, joined by one blank,
  // as a command line reaches a program.
  const std::string& command_line() const { return command_line_; }
  void set_command_line(std::string line) { command_line_ = std::move(line); }

 private:
  std::span<const ItemDecl> declared_;
  int count_ = 0;  // items the caller passed, whether declared or not
  void* const* items_ = nullptr;
  const int* lengths_ = nullptr;
  std::string command_line_;
};

// The program's files in declaration order: the order the close-all follows.
// The set holds addresses of RecordFile members of the program's state.
class FileSet {
 public:
  void Declare(std::initializer_list<rf::RecordFile*> files);
  void Add(rf::RecordFile& file) { files_.push_back(&file); }
  const std::vector<rf::RecordFile*>& files() const { return files_; }

 private:
  std::vector<rf::RecordFile*> files_;
};

// FECHA-ARQUIVOS: closes every declared file that is open, in declaration
// order. Close statuses are not looked at and nothing is shown.
void FECHA_ARQUIVOS(FileSet& files);

// The part of every program's working storage that the frame itself uses.
struct ProgramState {
  ProgramState() = default;
  virtual ~ProgramState() = default;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  int return_code = 0;  // set from each callee's return code; the entry returns it
  FileSet files;
};

// Checks the caller's items against the declaration; on a refusal writes the
// line naming the program and the item and returns false.
bool CheckItems(const char* program, const Params& params);

// The body of a module's entry point (QV_MODULE expands to a call of it).
template <class State>
int RunEntry(const char* program, std::span<const ItemDecl> declared, int count,
             void* const* items, const int* lengths, std::unique_ptr<State>& state,
             void (*main)(State&, Params&)) {
  Params params(declared, count, items, lengths);
  if (!CheckItems(program, params)) return kItemRefused;
  if (!state) state = std::make_unique<State>();
  main(*state, params);
  return state->return_code;
}

// The body of qv_cancel_cleanup: the close-all, then the working storage goes.
// Returns the return code of the state (0 when the program never ran).
template <class State>
int RunCancelCleanup(std::unique_ptr<State>& state) {
  if (!state) return 0;
  FECHA_ARQUIVOS(state->files);
  const int rc = state->return_code;
  state.reset();
  return rc;
}

// The end of a main program's screens: every window, then the toolkit that
// showed them, before the process's static destructors run.
void EndScreens();

// Runs a main program: a fresh state, MAIN with no items and the command line,
// then the close-all and the end of its screens. Returns the return code, for the process exit code.
template <class State>
int RunMainProgram(int argc, char** argv, void (*main)(State&, Params&)) {
  auto state = std::make_unique<State>();
  Params params;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  params.set_command_line(std::move(line));
  main(*state, params);
  const int rc = RunCancelCleanup(state);
  EndScreens();
  return rc;
}

}  // namespace qv::frame

// Defines a module program's two exported entry points. One per library. The
// working storage lives in an unnamed namespace, so no two libraries (and no
// loader) ever share it.
#define QV_MODULE(NAME, STATE, MAIN, ITEMS)                                                   \
  namespace {                                                                                 \
  ::std::unique_ptr<STATE> qv_frame_state_;                                                   \
  }                                                                                           \
  extern "C" __attribute__((visibility("default"))) int NAME(int count, void* const* items,   \
                                                             const int* lengths) {            \
    return ::qv::frame::RunEntry<STATE>(#NAME, ::std::span<const ::qv::frame::ItemDecl>(ITEMS), \
                                        count, items, lengths, qv_frame_state_, MAIN);        \
  }                                                                                           \
  extern "C" __attribute__((visibility("default"))) int qv_cancel_cleanup(void) {             \
    return ::qv::frame::RunCancelCleanup(qv_frame_state_);                                    \
  }
