// The scripted front end: answers each forms call from a dialog script, so
// that any program runs unattended.
//
// A call takes the next step of the script, which must expect the procedure
// the program runs (the start procedure's name for a first call, "MENSAGEM"
// for a message box). A call that returns at once without the user (an
// immediate procedure, a first call without a start procedure) takes the next
// step only when that step expects it by name; otherwise it passes, untouched.
// A procedure that returns at once only in some states (`immediate when`)
// takes there only a step written "expect PROC immediate", so that the step
// for its next call, the one that waits, is not spent on it; a call that
// waits fails such a step.
//
// When the script has no step left, the call that needs one fails with
// kScriptEnd, and so does every later call: every program then leaves its
// loop as it does on any forms failure.
//
// When an expectation fails (another procedure, a check, a message, a value
// the field cannot take, an action the procedure does not offer) or the script
// cannot be read, the front end writes one line naming the script, the step
// and its line to the standard error and to the transcript, then:
//   kExit  (the default) - ends the process at once with exit code
//                          kScriptFailedExitCode, so that no later step of
//                          the program can hide the failure;
//   kError (QV_SCRIPT_FAILURE=error) - fails this call and every later one
//                          with kScriptFailed, for in-process use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/dialog_script.h"
#include "platform/forms/front_end.h"

namespace qv::forms {

inline constexpr int kScriptFailedExitCode = 86;

enum class ScriptFailureMode { kExit, kError };

class ScriptFrontEnd : public FrontEnd {
 public:
  ScriptFrontEnd(std::vector<ScriptStep> steps, std::string source, ScriptFailureMode mode);
  // A script that cannot be read or parsed gives a front end that fails at
  // its first call, with the reason.
  static std::unique_ptr<ScriptFrontEnd> FromFile(const std::string& host_path,
                                                  ScriptFailureMode mode);
  // A front end that fails at its first call with `why`.
  static std::unique_ptr<ScriptFrontEnd> Broken(const std::string& why, ScriptFailureMode mode);

  int Run(FormCall& call) override;

  bool failed() const { return failed_; }
  bool ended() const { return ended_; }

 private:
  int Fail(const ScriptStep* step, const std::string& what);
  int Apply(const ScriptStep& step, FormCall& call);
  bool MayChange(const FormCall& call, const std::string& path) const;

  std::vector<ScriptStep> steps_;
  std::string source_;
  ScriptFailureMode mode_;
  std::string load_error_;
  std::size_t next_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

// The scripted front end of the settings: QV_DIALOG_SCRIPT (a host path or a
// system path, mapped) and QV_SCRIPT_FAILURE ("exit" or "error").
std::unique_ptr<ScriptFrontEnd> ScriptFrontEndFromSettings();

}  // namespace qv::forms
