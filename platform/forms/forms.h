// The forms run-time: the one entry every program with screens calls, with
// its 400-byte control block (control_block.h) and its data block.
//
//   control value "N": opens the definition named in the control block as the
//                      process's first screens, replacing any open session;
//   control value "S": opens it as a module's session over its caller's;
//   control value "C": runs the named procedure of the program's session (the
//                      session numbered in the control block, else the
//                      innermost).
//
// A first call checks the control-block version (2), the data-block version
// against the definition's and the data block's length against its size, then
// runs the definition's start procedure. Every call writes the error code into
// the control block (0 after a good call) and returns it; error_codes.h lists
// the codes. The data block comes back with the user's entries and the next
// action code.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/error_codes.h"
#include "platform/forms/front_end.h"
#include "platform/forms/front_end_registry.h"

namespace qv::forms {

int FormsRun(char* control, char* data, int data_length);

// The run-time's own message call, for programs whose data block has no
// message field: shows `text` (Windows-1252, trailing blanks ignored) with an
// OK, in the program's session. Scripts and transcripts name it "MENSAGEM".
// Writes and returns the error code as FormsRun does.
int FormsMessage(char* control, const char* text, int length);

// The number of open sessions.
int OpenSessions();

// Drops every session, forgets the front end and the transcript: a test's
// fresh start.
void ResetForms();

// The end of a process's screens: drops every session, then ends the front
// end and its toolkit (EndFrontEnd). A main program calls it last.
void EndForms();

// The in-process front end of tests: each call is served by the next handler
// given, in order; a call with none left fails with kScriptEnd. A handler
// returns 0 or an error code, and names the fields it looked at for the
// transcript (FormCall::Name).
class HandlerFrontEnd : public FrontEnd {
 public:
  using Handler = std::function<int(FormCall&)>;

  void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
  int Run(FormCall& call) override;

  // The procedure names of the calls served, and of the one that found no
  // handler, in order.
  const std::vector<std::string>& calls() const { return calls_; }
  std::size_t pending() const { return handlers_.size() - next_; }

 private:
  std::vector<Handler> handlers_;
  std::size_t next_ = 0;
  std::vector<std::string> calls_;
};

// Installs a fresh HandlerFrontEnd as the process's front end and returns it.
std::shared_ptr<HandlerFrontEnd> UseHandlers();

}  // namespace qv::forms
