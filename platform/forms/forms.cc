/*
 * Dispatches a program's calls by control value and brings each to an error code, both returned
 * and stored in the control block. Calls that show something share one path: find or open the
 * session, check the data block if there is one, get the active front end, build a FormCall and
 * pass it to Serve, which runs it and writes its transcript line. Failures found before Serve
 * write a failure line instead. A null control block is the exception: there is nowhere to store a
 * code, so it is only returned. The session number in the control block ties later calls to the
 * session opened by the first.
 */
#include "platform/forms/forms.h"

#include <cstdio>
#include <cstring>

#include "platform/forms/control_block.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/sessions.h"
#include "platform/forms/transcript.h"
#include "platform/sys/waits.h"

namespace qv::forms {
namespace {

// Returning through here keeps the stored code and the returned one the same, after good calls as
// well as failed ones.
int Finish(char* control, int error) {
  PutBinary(control, kErrorCodeAt, kErrorCodeLength, static_cast<std::uint32_t>(error));
  return error;
}

void Say(const std::string& line) { std::fprintf(stderr, "forms: %s\n", line.c_str()); }

// The program name to put in a transcript line before a definition says it:
// the last component of the definition name.
std::string StemOf(const std::string& name) {
  // Accepts both separators: "C:\QV\PRG\QVMAN01" gives "QVMAN01", and a name without a separator
  // is returned whole.
  const std::size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The data block must be the one the definition describes, on every call: a
// program that hands over another block would have its bytes read and written
// at the wrong places.
int CheckBlock(const char* control, const Definition& def, const char* data, int length) {
  // The version is compared first, so a block that differs in both version and size is reported as
  // a version mismatch.
  const std::uint32_t version = GetBinary(control, kDataVersionAt, kDataVersionLength);
  if (version != def.version) {
    Say(def.source + " is version " + std::to_string(def.version) + ", the program's data block " +
        std::to_string(version));
    return kVersionMismatch;
  }
  // The length must match exactly; a longer block is refused too. A null block is reported as 0
  // bytes, whatever length came with it.
  if (data == nullptr || length != def.size) {
    Say(def.source + " describes " + std::to_string(def.size) + " bytes, the program handed " +
        std::to_string(data == nullptr ? 0 : length));
    return kSizeMismatch;
  }
  return kOk;
}

// The fields a procedure asks for afresh start the call at their empty value.
void ClearAfresh(const Procedure& proc, FormCall& call) {
  for (const ShowItem& item : proc.items) {
    if (!item.afresh) continue;
    FieldRef ref;
    std::string why;
    // An item whose name does not resolve to a field is skipped and does not fail the call.
    if (!ResolveField(call.definition(), item.name, &ref, &why)) continue;
    const bool digits = ref.kind == FieldKind::kDigits || ref.kind == FieldKind::kDate;
    // These are character zeros, not null bytes: a 7-digit field becomes "0000000", a text field
    // all blanks.
    std::memset(call.data() + ref.offset, digits ? '0' : ' ', ref.length);
  }
}

// Serves one call through the front end and leaves its line in the transcript.
int Serve(FrontEnd* fe, FormCall& call) {
  // Cleared before Run, so that the front end starts from the empty fields and not from the
  // previous entries.
  if (const Procedure* proc = call.procedure(); proc != nullptr) ClearAfresh(*proc, call);
  // The user may take any time to answer.
  sys::BeforeWait();
  int error = fe->Run(call);
  // A front end may return any int; a value outside 0 to 65535, such as -1 or 70000, becomes
  // kFrontEndFailure.
  if (error < 0 || error > 0xFFFF) error = kFrontEndFailure;
  // Applied after Run, so the procedure's own code overrides whatever action the front end left. A
  // failed call, or a code of 0, keeps the action field as it stands.
  if (error == kOk && call.immediate() && call.immediate_code() != 0) {
    call.set_action(call.immediate_code());
  }
  // Comes last so that the line is written from the block as the program gets it back, final
  // action code included.
  WriteCallLine(call, error);
  return error;
}

int FirstCall(char* control, char* data, int length, bool replace) {
  const std::string name = DefinitionName(control);
  const std::string stem = StemOf(name);
  // Until the definition is loaded its program name is unknown, so these failures are logged under
  // the stem. Later ones use def->program.
  auto fail = [&](int error) {
    WriteFailureLine(stem, "", true, error);
    return Finish(control, error);
  };
  if (static_cast<unsigned char>(control[kControlVersionAt]) != kControlBlockVersion) {
    Say("control-block version " +
        std::to_string(static_cast<unsigned char>(control[kControlVersionAt])) + ", expected " + std::to_string(kControlBlockVersion));
    return fail(kBadControlBlock);
  }
  if (name.empty()) {
    Say("no screen definition named in the control block");
    return fail(kDefinitionMissing);
  }
  std::shared_ptr<const Definition> def;
  std::string why;
  switch (LoadDefinition(name, &def, &why)) {
    case LoadResult::kOk:
      break;
    case LoadResult::kMissing:
      Say(why);
      return fail(kDefinitionMissing);
    case LoadResult::kUnreadable:
      Say(why);
      return fail(kDefinitionUnreadable);
  }
  if (const int error = CheckBlock(control, *def, data, length); error != kOk) {
    WriteFailureLine(def->program, "", true, error);
    return Finish(control, error);
  }
  FrontEnd* fe = ActiveFrontEnd(&why);
  if (fe == nullptr) {
    WriteFailureLine(def->program, "", true, kFrontEndFailure);
    return Finish(control, kFrontEndFailure);
  }
  EnsureUnloadHook();
  // Reached only when the control block, definition, data block and front end have all passed, so
  // a call refused earlier opens no session and replaces none.
  const Session session = PushSession(name, def, replace);
  PutBinary(control, kSessionAt, kSessionLength, session.id);
  // A start name that matches no procedure is treated like an empty one: the call still goes to
  // the front end, as an immediate call without a procedure.
  const Procedure* start = def->start.empty() ? nullptr : def->FindProcedure(def->start);
  FormCall call(session, CallKind::kFirst, start, start != nullptr ? start->name : "", data, length,
                "");
  const int error = Serve(fe, call);
  // A program whose first call failed stops without another call, so its
  // session would only stand in the way of its caller's.
  if (error != kOk) DropSession(session.id);
  return Finish(control, error);
}

// The session comes first because the block and the procedure name can only be judged against its
// definition. Unlike a failed first call, a failure here does not drop the session, so the program
// can call again.
int ProcedureCall(char* control, char* data, int length) {
  Session session;
  const std::string name = ProcedureName(control);
  if (!SelectSession(GetBinary(control, kSessionAt, kSessionLength), &session)) {
    Say("no open session for procedure " + name);
    WriteFailureLine("", name, false, kNoSession);
    return Finish(control, kNoSession);
  }
  const Definition& def = *session.definition;
  if (const int error = CheckBlock(control, def, data, length); error != kOk) {
    WriteFailureLine(def.program, name, false, error);
    return Finish(control, error);
  }
  const Procedure* proc = def.FindProcedure(name);
  if (proc == nullptr) {
    Say(def.source + " has no procedure \"" + name + "\"");
    WriteFailureLine(def.program, name, false, kUnknownProcedure);
    return Finish(control, kUnknownProcedure);
  }
  std::string why;
  FrontEnd* fe = ActiveFrontEnd(&why);
  if (fe == nullptr) {
    WriteFailureLine(def.program, name, false, kFrontEndFailure);
    return Finish(control, kFrontEndFailure);
  }
  FormCall call(session, CallKind::kProcedure, proc, name, data, length, "");
  return Finish(control, Serve(fe, call));
}

// An "S" call that carries the number of its program's open session (the
// same definition) serves that session again: its window stays, with what
// the program's libraries drew in it. The start procedure runs again.
bool ServeAgain(char* control, char* data, int length, int* error) {
  const std::uint32_t id = GetBinary(control, kSessionAt, 4);
  if (id == 0) return false;
  Session session;
  // The number alone is not enough: when it belongs to a session of another definition, the call
  // opens a session of its own.
  if (!FindSession(id, &session) || session.definition_name != DefinitionName(control)) {
    return false;
  }
  // Selected only once number and name both match, so a call that goes on to FirstCall has
  // selected nothing.
  SelectSession(id, &session);
  const Definition& def = *session.definition;
  if (const int e = CheckBlock(control, def, data, length); e != kOk) {
    WriteFailureLine(def.program, "", false, e);
    *error = Finish(control, e);
    return true;
  }
  std::string why;
  FrontEnd* fe = ActiveFrontEnd(&why);
  if (fe == nullptr) {
    WriteFailureLine(def.program, "", false, kFrontEndFailure);
    *error = Finish(control, kFrontEndFailure);
    return true;
  }
  const Procedure* start = def.start.empty() ? nullptr : def.FindProcedure(def.start);
  // Passed as kProcedure although it runs the start procedure, because kFirst marks the call that
  // opens a session and this one is already open.
  FormCall call(session, CallKind::kProcedure, start, start != nullptr ? start->name : "", data,
                length, "");
  *error = Finish(control, Serve(fe, call));
  return true;
}

// "Q": the program closes its session (and any above it).
int CloseCall(char* control) {
  Session session;
  if (!FindSession(GetBinary(control, kSessionAt, 4), &session)) {
    Say("no open session to close");
    WriteFailureLine("", "", false, kNoSession);
    return Finish(control, kNoSession);
  }
  WriteTranscriptLine(session.definition->program + " - close");
  DropSession(session.id);
  return Finish(control, kOk);
}

}  // namespace

int FormsRun(char* control, char* data, int data_length) {
  if (control == nullptr) return kBadControlBlock;
  switch (control[kControlValueAt]) {
    case 'N':
      return FirstCall(control, data, data_length, true);
    case 'S': {
      int error = kOk;
      // Tried before FirstCall, which would otherwise stack a second session for the same program
      // on each repeated call.
      if (ServeAgain(control, data, data_length, &error)) return error;
      return FirstCall(control, data, data_length, false);
    }
    case 'Q':
      return CloseCall(control);
    case 'C':
      return ProcedureCall(control, data, data_length);
    default:
      Say("control value \"" + std::string(1, control[kControlValueAt]) +
          "\" is not N, S, C or Q");
      WriteFailureLine("", ProcedureName(control), false, kBadControlBlock);
      return Finish(control, kBadControlBlock);
  }
}

// Follows the path of a procedure call without CheckBlock, since a message brings no data block.
int FormsMessage(char* control, const char* text, int length) {
  if (control == nullptr) return kBadControlBlock;
  Session session;
  if (!SelectSession(GetBinary(control, kSessionAt, kSessionLength), &session)) {
    Say("no open session for a message");
    WriteFailureLine("", "MENSAGEM", false, kNoSession);
    return Finish(control, kNoSession);
  }
  std::string why;
  FrontEnd* fe = ActiveFrontEnd(&why);
  if (fe == nullptr) {
    WriteFailureLine(session.definition->program, "MENSAGEM", false, kFrontEndFailure);
    return Finish(control, kFrontEndFailure);
  }
  // A null text, or a length of zero or less, gives an empty message; the length is never used on
  // a null pointer.
  FormCall call(session, CallKind::kMessageBox, nullptr, "MENSAGEM", nullptr, 0,
                std::string(text != nullptr ? text : "", text != nullptr && length > 0 ? length : 0));
  return Finish(control, Serve(fe, call));
}

int OpenSessions() { return SessionDepth(); }

void ResetForms() {
  // Sessions are dropped while the front end still exists, since it is the one to be told of them
  // through SessionDropped.
  DropAllSessions();
  ResetFrontEnd();
  ResetTranscript();
}

// Keeps the same order as ResetForms, but leaves the transcript as it is and also ends the
// toolkits.
void EndForms() {
  DropAllSessions();
  EndFrontEnd();
}

}  // namespace qv::forms
