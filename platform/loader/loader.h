// Libraries and run units.
//
// A caller loads a module library by its system path (C:\QV\PRG\QVMAN08, with
// or without .DLL), calls the entry point named after the program with its
// items by reference, and unloads it at once. Every item crosses with its
// length, through the one entry signature of the system:
//
//   extern "C" int NAME(int count, void* const* items, const int* lengths);
//
// Unloading runs the library's close-all first: every library exports
//
//   extern "C" int qv_cancel_cleanup(void);
//
// which the module frame (common/frame.h) provides; it closes the program's
// open files and destroys its working storage, so the next call after the next
// load starts from the initial values whatever the dynamic loader keeps.
//
// Failures never crash the caller: a missing library or entry point gives a
// non-zero return code and one line on the standard output naming it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

// Return codes of the loader itself (a called program returns its own).
inline constexpr int kLibraryNotFound = -1;
inline constexpr int kEntryNotFound = -2;

// One item passed by reference: the caller's bytes and their length.
struct Item {
  void* data;
  int length;
};

class Library {
 public:
  Library() = default;
  ~Library();  // unloads
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Loads the library that MapLibraryPath gives for the system path.
  // Returns 0, or kLibraryNotFound (and writes the line on the output).
  int Load(std::string_view win_path);
  // Loads a library by its host path. With keep_loaded it stays in the
  // process after Unload (a library whose windows outlive the call: Qt
  // cannot be unloaded). A failure gives kLibraryNotFound with the reason in
  // `why`, and no line on the output.
  int LoadHost(const std::string& host_path, bool keep_loaded, std::string* why);
  bool loaded() const { return handle_ != nullptr; }

  // Calls an entry point by name. Returns the callee's return code, or
  // kEntryNotFound.
  int Call(std::string_view entry, const std::vector<Item>& items);

  // Runs the close-all, then removes the library. Returns the close-all's
  // return code (0 when the library has none or is not loaded).
  int Unload();

  // The address of an exported symbol, nullptr when there is none.
  void* Symbol(std::string_view name) const;

 private:
  void* handle_ = nullptr;
  std::string path_;
};

// The host folder of the library (or program) whose code holds `address`:
// a library finds the parts that lie beside it.
std::string FolderOfCode(const void* address);

// Load, call the entry named after the library's file (the last component of
// the path without .DLL), unload: the way every caller of the system runs a
// module. Returns the callee's return code, or the loader's own code.
int CallProgram(std::string_view win_path, const std::vector<Item>& items);

// Same, naming the entry explicitly.
int CallProgram(std::string_view win_path, std::string_view entry,
                const std::vector<Item>& items);

// Hooks run after a library's close-all and before it is removed (the forms
// run-time drops the module's session here). Returns an id for RemoveUnloadHook.
using UnloadHook = std::function<void(const std::string& win_path)>;
int AddUnloadHook(UnloadHook hook);
void RemoveUnloadHook(int id);

// Run units: a program started as a separate process with an argument vector,
// never through a shell. `win_path` maps as MapExecutablePath does; args are
// the arguments after the program name.
struct RunResult {
  int started = -1;     // 0 when the program was started, else the error number
  int pid = 0;          // its process id
  int exit_code = -1;   // when waited for: its exit code (128 + signal when killed)
};
RunResult RunUnit(std::string_view win_path, const std::vector<std::string>& args,
                  bool wait);

// Runs a host program (already a host path, or a name looked up on PATH) with
// one argument vector, without waiting: the hand-off of an export or a
// document to the program configured for it.
RunResult StartHostProgram(const std::string& program, const std::vector<std::string>& args,
                           bool wait = false);

// Reaps the run units started without waiting that have ended since, so that
// none stays a zombie. Every start of a run unit does this first; a program
// that starts one and then runs long without starting another may call it.
// Only the children started here are reaped, each by its own process id.
void ReapRunUnits();

}  // namespace qv::loader
