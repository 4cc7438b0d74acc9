// The forms run-time: the one entry every program with screens calls, with
// its 400-byte control block (control_block.h) and its data block.
//
//   control value "N": opens the definition named in the control block as the
//                      process's first screens, replacing any open session;
//   control value "S": opens it as a module's session over its caller's;
//   control value "C": runs the named procedure of the program's session (the
//                      session numbered in the control block, else the
//                      innermost);
//   control value "S" with the number of the program's open session (same
//                      definition): serves that session again, its start
//                      procedure, in the same window (the chart window calls
//                      so on every turn of its loop);
//   control value "Q": closes the program's session (and any above it).
//
// A first call checks the control-block version (2), the data-block version
// against the definition's and the data block's length against its size, then
// runs the definition's start procedure. Every call writes the error code into
// the control block (0 after a good call) and returns it; error_codes.h lists
// the codes. The data block comes back with the user's entries and the next
// action code.
#pragma once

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

}  // namespace qv::forms
