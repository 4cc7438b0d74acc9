/*
 * Turns the text of a dialog script into a list of steps, each holding the commands that follow
 * its "expect" line. The text is split into token lines first; each line then either opens a step
 * or adds one command to the newest step. Parsing stops at the first error. Wide action codes stay
 * unresolved here because they need a Definition, so ResolveCode must run before an action's code
 * is used.
 */
#include "platform/forms/dialog_script.h"

#include <charconv>

#include "platform/forms/line_tokens.h"

namespace qv::forms {
namespace {

// The whole token must be a number from 1 to max: "12x" stops short of the end, and an overflowing
// number sets ec. *out may already be changed when this returns false.
bool ToNumber(const Token& t, int max, int* out) {
  if (t.quoted || t.text.empty()) return false;
  const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), *out);
  return ec == std::errc() && end == t.text.data() + t.text.size() && *out >= 1 && *out <= max;
}

}  // namespace

bool ParseDialogScript(std::string_view text, const std::string& source,
                       std::vector<ScriptStep>* steps, std::string* why) {
  std::vector<TokenLine> lines;
  std::string tok_why;
  if (!TokenizeLines(text, &lines, &tok_why)) {
    *why = source + " " + tok_why;
    return false;
  }
  // Steps gather in a local list, so *steps is untouched when any line fails.
  std::vector<ScriptStep> out;
  for (const TokenLine& line : lines) {
    const std::vector<Token>& t = line.tokens;
    auto fail = [&](const std::string& what) {
      *why = source + " line " + std::to_string(line.number) + ": " + what;
      return false;
    };
    const std::string& k = t[0].text;
    if (t[0].quoted) return fail("a line must start with a command");
    if (k == "expect") {
      // An unquoted third word is required, so expect P "immediate" is refused.
      const bool immediate = t.size() == 3 && !t[2].quoted && t[2].text == "immediate";
      if ((t.size() != 2 && !immediate) || t[1].text.empty()) {
        return fail("expected \"expect PROCEDURE\" or \"expect PROCEDURE immediate\"");
      }
      ScriptStep step;
      step.procedure = t[1].text;
      step.immediate = immediate;
      step.line = line.number;
      out.push_back(std::move(step));
      continue;
    }
    if (out.empty()) return fail("\"" + k + "\" before the first \"expect\"");
    // The reference stays valid through the iteration, since only the "expect" branch grows the
    // list and it has already continued.
    ScriptStep& step = out.back();
    if (!step.commands.empty() && step.commands.back().kind == ScriptCommand::Kind::kFail) {
      return fail("\"fail\" must be the last command of its step");
    }
    ScriptCommand c;
    c.line = line.number;
    if (k == "check" || k == "set") {
      c.kind = k == "check" ? ScriptCommand::Kind::kCheck : ScriptCommand::Kind::kSet;
      // "raw" is a modifier only among four tokens; "set VALOR raw" has three and sets the text
      // raw.
      if (t.size() == 4 && !t[2].quoted && t[2].text == "raw") {
        c.raw = true;
      } else if (t.size() != 3) {
        return fail("expected \"" + k + " FIELD [raw] VALUE\"");
      }
      if (t[1].quoted) return fail("a field name is not quoted");
      c.path = t[1].text;
      c.value = t.back().text;
    } else if (k == "message") {
      if (t.size() != 2) return fail("expected \"message TEXT\"");
      c.kind = ScriptCommand::Kind::kMessage;
      c.value = t[1].text;
    } else if (k == "select") {
      c.kind = ScriptCommand::Kind::kSelect;
      if (t.size() != 3 || t[1].quoted || !ToNumber(t[2], 1 << 20, &c.number)) {
        return fail("expected \"select TABLE ROW\" with ROW from 1");
      }
      c.path = t[1].text;
    } else if (k == "action") {
      // More than one character is a wide event code, which is digits.
      if (t.size() != 2 || t[1].text.empty() ||
          (t[1].text.size() > 1 &&
           t[1].text.find_first_not_of("0123456789") != std::string::npos)) {
        return fail("expected \"action CODE\" with a one-character code or a code of digits");
      }
      c.kind = ScriptCommand::Kind::kAction;
      c.code_text = t[1].text;
      // Code 0 marks a wide code such as 000100 as still unresolved; code_text keeps the digits
      // for ResolveCode.
      c.code = t[1].text.size() == 1 ? t[1].text[0] : 0;
    } else if (k == "fail") {
      c.kind = ScriptCommand::Kind::kFail;
      if (t.size() != 2 || !ToNumber(t[1], 65535, &c.number)) {
        return fail("expected \"fail ERROR\" with ERROR from 1 to 65535");
      }
    } else {
      return fail("unknown command \"" + k + "\"");
    }
    step.commands.push_back(std::move(c));
  }
  *steps = std::move(out);
  return true;
}

// Works from code_text alone, so repeating it is harmless. When no wide code matches, c is left
// unchanged.
bool ResolveCode(const Definition& def, ScriptCommand* c) {
  if (c->code_text.size() == 1) {
    c->code = c->code_text[0];
    return true;
  }
  for (const WideCode& w : def.wide_codes) {
    if (w.chars == c->code_text) {
      c->code = w.code;
      return true;
    }
  }
  return false;
}

}  // namespace qv::forms
