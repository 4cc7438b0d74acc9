/*
 * Maps a forms error code to a short English text; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include "platform/forms/error_codes.h"

namespace qv::forms {

std::string_view ErrorName(int code) {
  switch (code) {
    case kOk: return "ok";
    case kDefinitionMissing: return "screen definition missing";
    case kDefinitionUnreadable: return "screen definition unreadable";
    case kVersionMismatch: return "data-block version mismatch";
    case kSizeMismatch: return "data-block size mismatch";
    case kUnknownProcedure: return "unknown procedure";
    case kNoSession: return "no session";
    case kBadControlBlock: return "bad control block";
    case kFrontEndFailure: return "front end failure";
    case kScriptEnd: return "end of dialog script";
    case kScriptFailed: return "dialog script expectation failed";
    // Codes without a constant land here, for example 300, which a script's "fail" command
    // accepts.
    default: return "front end error";
  }
}

}  // namespace qv::forms
