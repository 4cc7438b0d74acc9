// Error codes of the forms run-time, as it leaves them in the control block's
// error-code field (offset 6, two bytes, most significant byte first) and
// returns them as its return code. 0 is a good call. Programs treat every
// other value alike: the error line, then the way out of their loop; the
// numbers only tell a reader of the line what went wrong.
#pragma once

#include <string_view>

namespace qv::forms {

inline constexpr int kOk = 0;
// The screen definition named in the control block has no file.
inline constexpr int kDefinitionMissing = 1;
// The definition file exists but cannot be read or does not follow the format.
inline constexpr int kDefinitionUnreadable = 2;
// The control block's data-block version is not the definition's.
inline constexpr int kVersionMismatch = 3;
// The data block handed over is not as long as the definition declares.
inline constexpr int kSizeMismatch = 4;
// The procedure named in the control block is not in the definition.
inline constexpr int kUnknownProcedure = 5;
// A "C" call (or a message call) with no open session to serve it.
inline constexpr int kNoSession = 6;
// The control value is not "N", "S" or "C", or the control-block version is
// not 2.
inline constexpr int kBadControlBlock = 7;
// No front end could be started, or the front end failed.
inline constexpr int kFrontEndFailure = 8;
// The dialog script has no step left for a call that waits for the user.
inline constexpr int kScriptEnd = 9;
// A dialog-script expectation failed (when the run is set to go on as a forms
// failure rather than end the process, see script_front_end.h).
inline constexpr int kScriptFailed = 10;

// A short English name of the code, for diagnostics and the transcript.
std::string_view ErrorName(int code);

}  // namespace qv::forms
