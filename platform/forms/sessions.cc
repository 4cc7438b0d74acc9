/*
 * Keeps the open sessions as a stack, innermost last, in one static object that takes no lock.
 * PushSession adds at the end, and all removals go through DropFrom, which tells the started front
 * end, if there is one, of each session taken off. EnsureUnloadHook ties the stack to the loader,
 * so that unloading a library also drops sessions.
 */
#include "platform/forms/sessions.h"

#include <vector>

#include "platform/forms/front_end_registry.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"

namespace qv::forms {
namespace {

struct Stack {
  std::vector<Session> sessions;
  std::uint32_t next_id = 1;
  bool hooked = false;
};

Stack& The() {
  static Stack s;
  return s;
}

// Changes ASCII letters only, so the result does not depend on the locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// The program a library path names: its last component without .DLL or .so.
std::string_view ProgramOf(std::string_view path) {
  path = qv::sys::TrimRight(path);
  const std::size_t cut = path.find_last_of("\\/");
  if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
  for (std::string_view ext : {std::string_view(".DLL"), std::string_view(".so")}) {
    // The ending is compared without case, so C:\APP\ABC01.dll gives ABC01. A name that consists
    // of the extension alone keeps it, since the size must be greater.
    if (path.size() > ext.size() && SameName(path.substr(path.size() - ext.size()), ext)) {
      path.remove_suffix(ext.size());
      break;
    }
  }
  return path;
}

// Drops the sessions from index `from` up, the innermost first.
void DropFrom(std::size_t from) {
  Stack& s = The();
  while (s.sessions.size() > from) {
    // Copied before the pop, because the front end is told only once the stack no longer holds the
    // session.
    const Session gone = s.sessions.back();
    s.sessions.pop_back();
    if (FrontEnd* fe = StartedFrontEnd()) fe->SessionDropped(gone);
  }
}

}  // namespace

Session PushSession(std::string definition_name, std::shared_ptr<const Definition> def,
                    bool replace) {
  Stack& s = The();
  if (replace) DropFrom(0);
  Session session;
  session.id = s.next_id++;
  if (s.next_id == 0) s.next_id = 1;  // 0 means "innermost" in a control block
  session.definition_name = std::move(definition_name);
  session.definition = std::move(def);
  // Counted before the push, so the outermost session has depth 1.
  session.depth = static_cast<int>(s.sessions.size()) + 1;
  s.sessions.push_back(session);
  if (FrontEnd* fe = StartedFrontEnd()) fe->SessionOpened(session);
  return session;
}

bool SelectSession(std::uint32_t id, Session* out) {
  Stack& s = The();
  if (s.sessions.empty()) return false;
  if (id == 0) {
    *out = s.sessions.back();
    return true;
  }
  for (std::size_t i = 0; i < s.sessions.size(); ++i) {
    if (s.sessions[i].id == id) {
      // Removes only what lies above index i, so sessions[i] is still there to be copied.
      DropFrom(i + 1);
      *out = s.sessions[i];
      return true;
    }
  }
  return false;
}

bool FindSession(std::uint32_t id, Session* out) {
  for (const Session& s : The().sessions) {
    if (id != 0 && s.id == id) {
      *out = s;
      return true;
    }
  }
  return false;
}

void DropSession(std::uint32_t id) {
  Stack& s = The();
  for (std::size_t i = 0; i < s.sessions.size(); ++i) {
    if (s.sessions[i].id == id) {
      DropFrom(i);
      return;
    }
  }
}

void DropProgramSessions(std::string_view library_path) {
  const std::string_view program = ProgramOf(library_path);
  Stack& s = The();
  for (std::size_t i = 0; i < s.sessions.size(); ++i) {
    // The search starts at the outermost session, so if a program has several, all of them go.
    if (SameName(s.sessions[i].definition->program, program)) {
      DropFrom(i);
      return;
    }
  }
}

void EnsureUnloadHook() {
  Stack& s = The();
  if (s.hooked) return;
  // Nothing clears this flag, DropAllSessions included, so a later call adds no second hook.
  s.hooked = true;
  qv::loader::AddUnloadHook([](const std::string& path) { DropProgramSessions(path); });
}

int SessionDepth() { return static_cast<int>(The().sessions.size()); }

void DropAllSessions() { DropFrom(0); }

}  // namespace qv::forms
