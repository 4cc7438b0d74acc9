/*
 * Looks up the program configured for a file extension and starts it on the file, turning each
 * failure into one message on the caller's dialog. Both public checks test for the settings file
 * first, then read the record through ReadProgramPath and cut the path with ViewerProgramPart.
 * Only OpenInViewer goes on to map the paths and start the program. The settings file is opened
 * and closed within each lookup, so no state is kept between calls.
 */
#include "common/viewer/viewer.h"

#include <string>

#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::common {
namespace {

// Reads the program path configured for the extension; false when there is
// none to be had (no record, or a file that did not open or read).
bool ReadProgramPath(std::string_view extension, std::string* program_path) {
  rf::RecordFile settings(ViewerSettingsDescriptor());
  settings.set_path(kViewerSettingsPath);
  if (!settings.Open(rf::OpenMode::kInput, rf::LockMode::kManual).ok()) return false;
  sys::PutBytes(settings.record(), 0, kViewerExtensionWidth, extension);
  settings.set_key_of_reference(0);
  const bool read = settings.ReadKey(false).ok();
  // The path is copied out while the record area still holds the record just read, and at full
  // width: cutting it is left to ViewerProgramPart.
  if (read) {
    *program_path = std::string(settings.record() + kViewerProgramOffset, kViewerProgramWidth);
  }
  settings.Close();
  return read;
}

std::string HostProgram(std::string_view program) {
  // Either sign marks a Windows path, so "V.EXE" alone counts as a bare name.
  const bool windows_path =
      program.find('\\') != std::string_view::npos || program.find(':') != std::string_view::npos;
  if (windows_path) return sys::MapExecutablePath(program);
  // A host path ("/usr/bin/...") stays as it is; a bare name is looked up on
  // PATH by the start itself.
  return std::string(program);
}

}  // namespace

rf::FileDescriptor ViewerSettingsDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVMAND1";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kViewerSettingLength;
  d.keys = {rf::Key({{0, kViewerExtensionWidth}})};
  d.has_status_item = true;
  return d;
}

std::string_view ViewerProgramPart(std::string_view program_path256) {
  const std::string_view p = program_path256.substr(0, kViewerProgramWidth);
  // Single blanks belong to the path: "C:\MY APP\V.EXE" followed by padding comes back whole.
  const std::size_t pair = p.find("  ");
  return pair == std::string_view::npos ? p : p.substr(0, pair);
}

std::string SavedAtMessage(std::string_view file_path) {
  return "Salvo em: " + sys::ToUtf8(sys::TrimRight(file_path));
}

ViewerOutcome OpenInViewer(qv::dialog::Dialog& dialog, const ViewerRequest& request) {
  auto say = [&dialog](std::string_view text) {
    dialog.ShowMessage(text);
    return ViewerOutcome::kMessageShown;
  };
  // FileExists answers 0 when the file is there, so any other value is the missing case.
  if (sys::FileExists(kViewerSettingsPath) != 0) {
    return say(request.message_no_settings.empty() ? request.message
                                                   : request.message_no_settings);
  }
  std::string program_path;
  if (!ReadProgramPath(request.extension, &program_path)) return say(request.message);
  // This is a view into program_path, which must stay alive and unchanged until the program has
  // been started.
  const std::string_view program = ViewerProgramPart(program_path);
  if (sys::TrimRight(program).empty()) return say(request.message);
  const loader::RunResult run = loader::StartHostProgram(
      HostProgram(program), {sys::MapPath(request.file_path)}, /*wait=*/false);
  if (run.started != 0) return say(request.message);
  return ViewerOutcome::kStarted;
}

// True promises only a non-blank path; the program itself may still fail to start later.
bool ViewerConfigured(qv::dialog::Dialog& dialog, const ViewerRequest& request) {
  if (sys::FileExists(kViewerSettingsPath) != 0) {
    dialog.ShowMessage(request.message_no_settings.empty() ? request.message
                                                           : request.message_no_settings);
    return false;
  }
  std::string program_path;
  if (!ReadProgramPath(request.extension, &program_path) ||
      sys::TrimRight(ViewerProgramPart(program_path)).empty()) {
    dialog.ShowMessage(request.message);
    return false;
  }
  return true;
}

ViewerOutcome OpenExportInViewer(qv::dialog::Dialog& dialog, std::string_view file_path) {
  ViewerRequest request;
  request.file_path = file_path;
  // The request holds only a view of the message, so the text needs a named variable that outlives
  // the call below.
  const std::string saved = SavedAtMessage(file_path);
  request.message = saved;
  return OpenInViewer(dialog, request);
}

}  // namespace qv::common
