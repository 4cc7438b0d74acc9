/*
 * Plays a parsed dialog script against the forms calls of a program. Run decides whether a call
 * takes the step at next_, and Apply then carries out that step's commands in order on the call's
 * data. A mismatch goes through Fail, which reports it and either ends the process or sets
 * failed_. A script that could not be loaded is kept as a reason in load_error_ and reported by
 * the first call, so building a front end does not itself fail.
 */
#include "platform/forms/script_front_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/forms/error_codes.h"
#include "platform/forms/field_value.h"
#include "platform/forms/line_tokens.h"
#include "platform/forms/settings.h"
#include "platform/forms/transcript.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qv::forms {
namespace {

std::string_view TrimBlanks(std::string_view s) { return qv::sys::TrimRight(s); }

// The rows of a table in use: its count field when it has one.
int RowsInUse(const FormCall& call, const TableDecl& tab) {
  // Without a count field, all declared rows count as in use.
  if (tab.count_field.empty()) return tab.rows;
  std::string value, why;
  if (!call.Read(tab.count_field, &value, &why)) return 0;
  int n = 0;
  for (const char c : value) {
    // A count with anything but digits in it, a blank included, gives 0 rows, as does an empty or
    // unreadable one.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    // Stopping inside the loop also keeps n small on a long count: with 20 rows, "999" returns 20
    // at its second digit.
    if (n > tab.rows) return tab.rows;
  }
  return n;
}

}  // namespace

ScriptFrontEnd::ScriptFrontEnd(std::vector<ScriptStep> steps, std::string source,
                               ScriptFailureMode mode)
    : steps_(std::move(steps)), source_(std::move(source)), mode_(mode) {}

std::unique_ptr<ScriptFrontEnd> ScriptFrontEnd::FromFile(const std::string& host_path,
                                                         ScriptFailureMode mode) {
  std::vector<ScriptStep> steps;
  std::string why;
  std::string text;
  if (qv::sys::ReadHostFile(host_path, &text) != 0) {
    why = "cannot read " + host_path;
  } else {
    // Only `why` carries a parse error on: a text left in it becomes load_error_ and fails the
    // first call.
    ParseDialogScript(text, host_path, &steps, &why);
  }
  auto fe = std::make_unique<ScriptFrontEnd>(std::move(steps), host_path, mode);
  fe->load_error_ = why;
  return fe;
}

std::unique_ptr<ScriptFrontEnd> ScriptFrontEnd::Broken(const std::string& why,
                                                       ScriptFailureMode mode) {
  auto fe = std::make_unique<ScriptFrontEnd>(std::vector<ScriptStep>{}, "(none)", mode);
  fe->load_error_ = why;
  return fe;
}

int ScriptFrontEnd::Fail(const ScriptStep* step, const std::string& what) {
  std::string line = "FAILED dialog script " + source_;
  if (step != nullptr) {
    // Run moves next_ past a step before that step can fail, so next_ is the step's number counted
    // from 1: the step at index 0 is reported as step 1.
    line += " step " + std::to_string(next_) + " (line " + std::to_string(step->line) +
            ", expect " + step->procedure + ")";
  }
  line += ": " + what;
  WriteTranscriptLine(line);
  std::fprintf(stderr, "%s\n", line.c_str());
  if (mode_ == ScriptFailureMode::kExit) {
    // Nothing of the program may run on after a failed expectation: what the
    // program wrote so far is flushed, and the process ends here.
    std::fflush(nullptr);
    ::_exit(kScriptFailedExitCode);
  }
  failed_ = true;
  return kScriptFailed;
}

int ScriptFrontEnd::Run(FormCall& call) {
  // A recorded failure or end answers before the script is looked at, so it also stops immediate
  // calls that would otherwise pass.
  if (failed_) return kScriptFailed;
  if (ended_) return kScriptEnd;
  if (!load_error_.empty()) return Fail(nullptr, load_error_);
  const bool passes = call.immediate();
  if (next_ >= steps_.size()) {
    // An immediate call needs no step, so it does not end the script; the first call that waits
    // does.
    if (passes) return kOk;
    ended_ = true;
    return kScriptEnd;
  }
  const ScriptStep& step = steps_[next_];
  const std::string called = call.procedure_name().empty() ? std::string("its first screen")
                                                           : call.procedure_name();
  if (step.procedure != call.procedure_name()) {
    // next_ stays where it is, so the step is kept for the call it was written for.
    if (passes) return kOk;
    ++next_;
    return Fail(&step, "the program called " + called + " (" + call.program() + ")");
  }
  if (passes) {
    // A procedure that waits in other states takes only a step written for
    // its call that returns at once.
    const bool always = call.procedure() == nullptr || call.procedure()->immediate;
    if (!always && !step.immediate) return kOk;
  } else if (step.immediate) {
    ++next_;
    return Fail(&step, "the program called " + called + " (" + call.program() +
                           "), which waits for the user here");
  }
  ++next_;
  return Apply(step, call);
}

// A script types only where a user could: into a field the procedure shows
// for editing (a record shown for editing opens all its fields), or into a
// column a table of the procedure lets the user edit.
bool ScriptFrontEnd::MayChange(const FormCall& call, const std::string& path) const {
  // The host area's handle is the front end's to write: a script stands in
  // for the front end that would register the area.
  if (!call.definition().host_field.empty() && path == call.definition().host_field) return true;
  const Procedure* proc = call.procedure();
  // With no procedure running, the host field handled above is the only one a script may write.
  if (proc == nullptr) return false;
  for (const ShowItem& item : proc->items) {
    if (!item.editable) continue;
    if (item.kind == ShowItem::Kind::kField) {
      // An editable record opens what lies below it: an item CUST admits CUST and CUST.NAME, while
      // the dot in the prefix keeps CUSTNO out.
      if (path == item.name || path.rfind(item.name + ".", 0) == 0) return true;
      continue;
    }
    const std::string prefix = item.name + "[";
    if (path.rfind(prefix, 0) != 0) continue;
    // For ROWS[3].QTY and an item ROWS, the column is QTY. A path to a whole row has no "]." and
    // so matches no column.
    const std::size_t close = path.find("].", prefix.size());
    if (close == std::string::npos) continue;
    const std::string column = path.substr(close + 2);
    for (const std::string& c : item.edit_columns) {
      if (c == column) return true;
    }
  }
  return false;
}

// The first command that fails ends the step, and what earlier commands wrote stays in the call's
// data. Values of password fields are kept out of the failure texts, which go to the standard
// error and the transcript.
int ScriptFrontEnd::Apply(const ScriptStep& step, FormCall& call) {
  const Procedure* proc = call.procedure();
  for (const ScriptCommand& c : step.commands) {
    std::string why;
    const std::string at = "line " + std::to_string(c.line) + ": ";
    switch (c.kind) {
      case ScriptCommand::Kind::kCheck: {
        bool equal = false;
        // A false result means the comparison could not be made, with the reason in `why`; a value
        // that merely differs comes back through `equal`.
        if (!call.Holds(c.path, c.value, c.raw, &equal, &why)) {
          if (call.IsPassword(c.path)) why = c.path + ": the expected value does not fit (not shown)";
          return Fail(&step, at + why);
        }
        // Done before `equal` is looked at, so a field that differs is also among the named ones
        // that FormatCallLine lists.
        call.Name(c.path);
        if (equal) break;
        if (call.IsPassword(c.path)) {
          return Fail(&step, at + c.path + " does not hold the expected value (not shown)");
        }
        std::string actual;
        call.Read(c.path, &actual, &why);
        return Fail(&step, at + c.path + " holds " + Quote(actual) + ", expected " + Quote(c.value));
      }
      case ScriptCommand::Kind::kMessage: {
        const std::string actual = call.message();
        // Only the expected text loses its trailing blanks here; the call's message is compared as
        // it comes.
        if (actual != TrimBlanks(c.value)) {
          return Fail(&step, at + "the message is " + Quote(actual) + ", expected " +
                                 Quote(c.value));
        }
        break;
      }
      case ScriptCommand::Kind::kSet:
        // Tested before MayChange, so that a message box is reported as having no fields rather
        // than as refusing this one.
        if (call.kind() == CallKind::kMessageBox) {
          return Fail(&step, at + "a message box has no fields");
        }
        if (!MayChange(call, c.path)) {
          return Fail(&step, at + call.procedure_name() + " does not let the user change " +
                                 c.path);
        }
        if (!call.Write(c.path, c.value, c.raw, &why)) {
          if (call.IsPassword(c.path)) why = "the value does not fit (not shown)";
          return Fail(&step, at + c.path + ": " + why);
        }
        call.Name(c.path);
        break;
      case ScriptCommand::Kind::kSelect: {
        const ShowItem* item = nullptr;
        if (proc != nullptr) {
          for (const ShowItem& i : proc->items) {
            // A select_code of 0 means the table is shown without a selection. The loop runs on
            // after a match, so when several items qualify the last one supplies the code and the
            // columns.
            if (i.kind == ShowItem::Kind::kTable && i.name == c.path && i.select_code != 0) {
              item = &i;
            }
          }
        }
        if (item == nullptr) {
          return Fail(&step, at + call.procedure_name() + " offers no selection in " + c.path);
        }
        const TableDecl* tab = call.definition().FindTable(c.path);
        const int rows = RowsInUse(call, *tab);
        if (c.number > rows) {
          return Fail(&step, at + c.path + " shows " + std::to_string(rows) + " rows, not row " +
                                 std::to_string(c.number));
        }
        // Choosing a row copies one of its columns into the field the item names. The script's row
        // number goes into the path unchanged, so row 2 of ROWS with column CODE is read from
        // ROWS[2].CODE. The bytes move without conversion, and memmove allows the two places to
        // overlap.
        FieldRef from, to;
        ResolveField(call.definition(), c.path + "[" + std::to_string(c.number) + "]." +
                                            item->select_column, &from, &why);
        ResolveField(call.definition(), item->select_into, &to, &why);
        std::memmove(call.data() + to.offset, call.data() + from.offset, to.length);
        call.set_action(item->select_code);
        // The target is named, not the row, so the transcript shows the value that was picked.
        call.Name(item->select_into);
        break;
      }
      case ScriptCommand::Kind::kAction: {
        // ResolveCode works on a copy because the steps are const and it needs a command it can
        // change.
        ScriptCommand a = c;
        if (!ResolveCode(call.definition(), &a)) {
          return Fail(&step, at + "no action code " + Quote(c.code_text) + " in " +
                                 call.definition().source);
        }
        // A code known to the definition is not enough: the running procedure must offer it, and a
        // call without a procedure offers none.
        if (proc == nullptr || !proc->Offers(a.code)) {
          return Fail(&step, at + (call.procedure_name().empty() ? std::string("the first screen")
                                                                  : call.procedure_name()) +
                                 " offers no action code " + Quote(c.code_text));
        }
        call.set_action(a.code);
        break;
      }
      case ScriptCommand::Kind::kFail:
        // Returns the script's number as the call's result without going through Fail: nothing is
        // reported, failed_ stays false, the step's remaining commands are skipped and a later
        // call goes on with the next step.
        return c.number;
    }
  }
  return kOk;
}

std::unique_ptr<ScriptFrontEnd> ScriptFrontEndFromSettings() {
  const std::string mode_setting = FormsSetting("QV_SCRIPT_FAILURE");
  // Any value other than "error", a misspelt one included, selects kExit.
  const ScriptFailureMode mode =
      mode_setting == "error" ? ScriptFailureMode::kError : ScriptFailureMode::kExit;
  const std::string script = FormsSetting("QV_DIALOG_SCRIPT");
  // An unset script still gives a front end, so the lack of it is reported at the first call, in
  // the mode chosen above.
  if (script.empty()) return ScriptFrontEnd::Broken("QV_DIALOG_SCRIPT is not set", mode);
  return ScriptFrontEnd::FromFile(qv::sys::MapPath(script), mode);
}

}  // namespace qv::forms
