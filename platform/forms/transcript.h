// The transcript: one UTF-8 line per forms call of the process, appended to
// the file that QV_TRANSCRIPT names (or the path a test sets), so that a run
// can be checked afterwards. Lines are appended with one write each, so a
// program and a run unit it started may share the file. The line format
// (docs/forms.md) is stable:
//
//   PROGRAM PROCEDURE [first] [immediate] [box] message="..." [action="X"]
//       [error=NNNNN] [image:FIELD="path"]... [FIELD="value" | FIELD=***]...
//
// PROCEDURE is "-" for a first call without a start procedure. Each picture
// the call shows (an image item whose state holds) is named by its path
// field and the path it held. The fields are
// those the call named (a script step's checks and sets), with their values
// after the call; a password field, or a whole record or row that holds one,
// is written as *** whatever it holds.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/front_end.h"

namespace qv::forms {

// A host path; "" goes back to the setting (read again at the next line).
void SetTranscriptPath(const std::string& host_path);

std::string FormatCallLine(const FormCall& call, int error);
void WriteCallLine(const FormCall& call, int error);
// A call that failed before a definition could serve it.
void WriteFailureLine(std::string_view program, std::string_view procedure, bool first, int error);
// Any other line (a script failure).
void WriteTranscriptLine(std::string_view line);

// Closes the file and forgets the path (tests).
void ResetTranscript();

}  // namespace qv::forms
