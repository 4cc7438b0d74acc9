// OpenInViewer: shows the user an export as soon as it is written, in the
// program the workstation has configured for the file's kind, or says where
// the file was saved. One routine for every export and document of the
// system; callers differ only in the file, the settings key and their texts.
//
// The viewer settings are the workstation's C:\QV\PRG\QVMAND1.DTA, an indexed
// file of 280-byte records kept by the document archive's settings screen and
// only read here (never created): prime key the file extension (offset 0, 4
// characters, "CSV " for CSV files), the program path at offset 24 (256
// characters, blank-padded; all blanks: none configured).
//
// Steps:
//   1. No settings file: the caller's "no settings" message (its plain
//      message when it has only one), nothing started.
//   2. The record of the extension is read by key, without lock. A record
//      that is not there, or a file that cannot be opened or read, counts as
//      no program configured: the caller's message. A failed read never
//      starts whatever an earlier read left in the record area.
//   3. The program is the path up to its first pair of blanks (all 256
//      characters when there is none). It is started without a shell and
//      without waiting, with the file's host path as its one argument, so no
//      blank or sign in either path is ever parsed as a command. A Windows
//      path (a drive, a backslash) maps as programs' paths map ("C:\X\V.EXE"
//      is $QV_HOME/C/X/V), a path beginning with "/" is a host path, and a
//      bare name is looked up on PATH.
//   4. An empty program part, or a program that cannot be started (missing,
//      not executable), counts as none configured: the caller's message.
// Messages go through the caller's form loop (ShowMessage: its message field
// and "MENSAGEM"), so the caller's return code follows that call.
#pragma once

#include <string>
#include <string_view>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::common {

inline constexpr char kViewerSettingsPath[] = "C:\\QV\\PRG\\QVMAND1.DTA";
inline constexpr int kViewerSettingLength = 280;
inline constexpr int kViewerExtensionWidth = 4;
inline constexpr int kViewerProgramOffset = 24;
inline constexpr int kViewerProgramWidth = 256;

// The viewer settings file as its readers declare it.
rf::FileDescriptor ViewerSettingsDescriptor();

struct ViewerRequest {
  std::string_view file_path;           // system path of the file, e.g. C:\QV\TMP\FROTA.CSV
  std::string_view extension = "CSV ";  // the settings key, blank-filled to 4
  std::string_view message;             // UTF-8: no program configured (or none startable)
  std::string_view message_no_settings; // UTF-8: no settings file; empty: `message`
};

enum class ViewerOutcome {
  kStarted,       // the configured program runs on the file
  kMessageShown,  // one message was shown instead
};

ViewerOutcome OpenInViewer(qv::dialog::Dialog& dialog, const ViewerRequest& request);

// Steps 1 and 2 alone, for a caller that checks the settings before it does
// its work (the lists module's CSV viewer): true when a program path is
// configured for the extension; otherwise the message of the case is shown
// and false returned. Nothing is started.
bool ViewerConfigured(qv::dialog::Dialog& dialog, const ViewerRequest& request);

// "Salvo em: " followed by the path: the usual message when no program is
// configured. The path is a system path (Windows-1252 bytes); the result is
// UTF-8, ready for the message field.
std::string SavedAtMessage(std::string_view file_path);

// The usual hand-off of a CSV export just written: OpenInViewer with the
// "CSV " key and SavedAtMessage as its one message.
ViewerOutcome OpenExportInViewer(qv::dialog::Dialog& dialog, std::string_view file_path);

// The program part of a 256-character program path: up to, not including,
// the first pair of adjacent blanks; all 256 when there is none.
std::string_view ViewerProgramPart(std::string_view program_path256);

}  // namespace qv::common
