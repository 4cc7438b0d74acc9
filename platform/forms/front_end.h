// The front-end interface: what renders a session's screens and brings back
// the user's answer. The run-time checks the control block, the definition
// and the data block first, and hands the front end only calls it can serve;
// the scripted front end answers from a dialog script, in-process tests from
// handlers, an interactive front end from windows built from the same
// definition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/definition.h"

namespace qv::forms {

// One open screen definition of one program. Sessions stack: the first call of
// a module ("S") opens one over its caller's.
struct Session {
  std::uint32_t id = 0;            // also kept in the program's control block
  std::string definition_name;     // as the program named it (C:\QV\PRG\QVMAN01)
  std::shared_ptr<const Definition> definition;
  int depth = 0;                   // 1 for the bottom session
};

enum class CallKind {
  kFirst,       // the first call of a session: the start procedure, if any
  kProcedure,   // a "C" call of a named procedure
  kMessageBox,  // the run-time's own message call, for programs without a
                // message field: a text and an OK, no data block
};

// One call as a front end sees it. Field access goes through named fields of
// the definition (see ResolveField), values as UTF-8 text (see field_value.h).
class FormCall {
 public:
  FormCall(const Session& session, CallKind kind, const Procedure* procedure,
           std::string procedure_name, char* data, int length, std::string box_text);

  const Session& session() const { return session_; }
  const Definition& definition() const { return *session_.definition; }
  const std::string& program() const { return session_.definition->program; }
  CallKind kind() const { return kind_; }
  // The procedure run: the named one, the start procedure of a first call,
  // nullptr for a first call without one and for a message box.
  const Procedure* procedure() const { return procedure_; }
  // Its name as scripts and transcripts give it: the procedure's name,
  // "MENSAGEM" for a message box, "" for a first call without a start procedure.
  const std::string& procedure_name() const { return procedure_name_; }
  // True when the call returns at once without waiting for the user: an
  // immediate procedure, a procedure in a state it returns at once in (as
  // the data block stood when the call began), a first call without a start
  // procedure.
  bool immediate() const { return immediate_; }
  // The action code such a call returns (0: the code as it was).
  char immediate_code() const { return immediate_code_; }
  // The image items the call shows a picture in (their `when` held when the
  // call began), by their path fields, in the order written.
  const std::vector<std::string>& images() const { return images_; }

  bool Read(std::string_view path, std::string* value, std::string* why) const;
  bool Write(std::string_view path, std::string_view value, bool raw, std::string* why);
  // Whether the field holds what writing `value` would put there.
  bool Holds(std::string_view path, std::string_view value, bool raw, bool* equal,
             std::string* why) const;
  bool IsPassword(std::string_view path) const;

  // The action code: the one character at the definition's action offset,
  // or, for a definition with wide codes, the code whose characters the
  // action field holds (0 when none does). 0 for a message box.
  char action() const;
  // The action field's characters as they stand ("" for a message box).
  std::string action_text() const;
  // Writes the code (its wide characters where the definition gives them);
  // ignored for a message box.
  void set_action(char code);
  // The message the call shows: the message field, or the message box's text,
  // as UTF-8 without trailing blanks; "" when there is none.
  std::string message() const;

  // Names a field for the transcript line of this call (in order, once each).
  void Name(std::string_view path);
  const std::vector<std::string>& named() const { return named_; }

  char* data() { return data_; }
  const char* data() const { return data_; }
  int length() const { return length_; }

 private:
  bool Resolve(std::string_view path, FieldRef* ref, std::string* why) const;

  Session session_;  // a copy: the call outlives any change to the stack
  CallKind kind_;
  const Procedure* procedure_;
  std::string procedure_name_;
  char* data_;
  int length_;
  std::string box_text_;  // Windows-1252
  bool immediate_ = false;
  char immediate_code_ = 0;
  std::vector<std::string> images_;
  std::vector<std::string> named_;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Serves one call: shows what the procedure says, lets the user work, puts
  // the entries and the action code into the data block. Returns 0, or an
  // error code for the control block (error_codes.h).
  virtual int Run(FormCall& call) = 0;
  // A session was opened (before its first call) or dropped (its module was
  // unloaded, another "N" replaced it, or a caller's call closed it).
  virtual void SessionOpened(const Session&) {}
  virtual void SessionDropped(const Session&) {}
};

}  // namespace qv::forms
