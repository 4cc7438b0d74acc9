/*
 * Formats forms calls and failures as single lines and appends them to one file held in a static
 * object. The writers get that file from File(), which opens it when first asked, and they do
 * nothing when it gives null. An explicit path comes before the setting, and ResetTranscript
 * returns everything to the unopened state.
 */
#include "platform/forms/transcript.h"

#include <algorithm>
#include <vector>

#include <cstdio>
#include <memory>

#include "platform/forms/line_tokens.h"
#include "platform/forms/settings.h"
#include "platform/sys/env.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::forms {
namespace {

struct Transcript {
  std::string explicit_path;
  std::unique_ptr<qv::sys::WritableFile> file;
  bool tried = false;
};

Transcript& The() {
  static Transcript t;
  return t;
}

// The transcript's file, opened at the first line; null when there is none.
qv::sys::WritableFile* File() {
  Transcript& t = The();
  if (t.file != nullptr || t.tried) return t.file.get();
  // Set before the attempt, so a missing setting or a failed open is not tried again for each line
  // and the message below appears once.
  t.tried = true;
  std::string path = t.explicit_path;
  if (path.empty()) {
    const std::string setting = FormsSetting("QV_TRANSCRIPT");
    if (setting.empty()) return nullptr;
    path = qv::sys::MapPath(setting);
  }
  if (qv::sys::CurrentEnv().NewWritableFile(path, qv::sys::WriteMode::kAppend, 0644, &t.file) != 0) {
    std::fprintf(stderr, "forms: cannot open the transcript %s\n", path.c_str());
  }
  return t.file.get();
}

std::string ErrorWord(int error) {
  char buf[16];
  // Pads to five digits: 42 gives error=00042.
  std::snprintf(buf, sizeof buf, "error=%05d", error);
  return buf;
}

}  // namespace

void SetTranscriptPath(const std::string& host_path) {
  // Must come first: it closes a file open under the old path, and it would clear the new path if
  // called afterwards.
  ResetTranscript();
  The().explicit_path = host_path;
}

std::string FormatCallLine(const FormCall& call, int error) {
  std::string line = call.program() + " ";
  // The dash keeps the later words of the line in their places.
  line += call.procedure_name().empty() ? "-" : call.procedure_name();
  if (call.kind() == CallKind::kFirst) line += " first";
  if (call.immediate()) line += " immediate";
  if (call.kind() == CallKind::kMessageBox) line += " box";
  line += " message=" + Quote(call.message());
  if (call.kind() != CallKind::kMessageBox) {
    line += " action=" + Quote(qv::sys::ToUtf8(call.action_text()));
  }
  if (error != 0) line += " " + ErrorWord(error);
  // The picture each image item showed, by the path its field held.
  for (const std::string& image : call.images()) {
    std::string value, why;
    // A field that cannot be read is left out of the line rather than failing it.
    if (call.Read(image, &value, &why)) line += " image:" + image + "=" + Quote(value);
  }
  // A copy, so that adding the host field below does not change the call's own list; the search
  // keeps a host field already named from appearing twice.
  std::vector<std::string> named = call.named();
  // The host area's handle is shown on every line of a program that has one.
  if (call.kind() != CallKind::kMessageBox && !call.definition().host_field.empty() &&
      std::find(named.begin(), named.end(), call.definition().host_field) == named.end()) {
    named.push_back(call.definition().host_field);
  }
  for (const std::string& name : named) {
    // Tested before the read, so a password's value is not even fetched here.
    if (call.IsPassword(name)) {
      line += " " + name + "=***";
      continue;
    }
    std::string value, why;
    if (call.Read(name, &value, &why)) line += " " + name + "=" + Quote(value);
  }
  return line;
}

void WriteCallLine(const FormCall& call, int error) {
  // Asked before formatting, so without a transcript no field is read.
  if (File() == nullptr) return;
  WriteTranscriptLine(FormatCallLine(call, error));
}

void WriteFailureLine(std::string_view program, std::string_view procedure, bool first,
                      int error) {
  if (File() == nullptr) return;
  std::string line(program.empty() ? "-" : program);
  line += " ";
  line += procedure.empty() ? "-" : procedure;
  if (first) line += " first";
  line += " " + ErrorWord(error);
  WriteTranscriptLine(line);
}

void WriteTranscriptLine(std::string_view line) {
  qv::sys::WritableFile* file = File();
  if (file == nullptr) return;
  std::string whole(line);
  whole += '\n';
  // One write per line: an appending file then keeps the lines of two
  // processes whole.
  file->Append(whole);
}

void ResetTranscript() {
  Transcript& t = The();
  t.file.reset();
  t.tried = false;
  t.explicit_path.clear();
}

}  // namespace qv::forms
