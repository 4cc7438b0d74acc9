// QVMANSC, the set-up library: runs first at every start of the main program.
// It ties the workstation to the server folder tree, keeps the local
// configuration and the one-run error log, fetches and installs the update
// batches once a day and imports the value files.
//
// The working storage (SetupState) is created at the entry and destroyed when
// the main program unloads the library, so every start begins afresh. The
// routines, one file per group, in the order a start runs them:
//   main.cc          the entry and SetupMain, its twelve steps
//   setup_state.cc   the working storage and the two calls of the form
//   error_log.cc     C:\QV\PRG\LOG_ERRO.TXT: opened, written, closed, dropped
//   local_config.cc  record 1 of C:\QV\PRG\QVMAN.DTA: created, read, rewritten
//   installation.cc  FirstInstallation, AskServerPath, WriteDataRoot,
//                    CreateServerFolders and the server marker
//   update.cc        DownloadUpdateBatch and InstallUpdateBatch
//   batch_check.cc   the signature of a batch, checked before it is unpacked
//   value_files.cc   ImportValueFiles
//   rules.cc         the rules as functions over plain values (rules.h)
// The screen: QVMANSC.qvf beside the library, its data block in screen.h.
#pragma once

#include <string>
#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "platform/recfile/recfile.h"
#include "setup/QVMANSC/screen.h"

namespace qvmansc {

inline constexpr char kLogPath[] = "C:\\QV\\PRG\\LOG_ERRO.TXT";
inline constexpr char kMarkerSuffix[] = "\\QV\\DTA\\QVMAN.DTA";

// The log lines of a run, as the user reads them.
inline constexpr char kNoMappingFile[] = "Arquivo mapeamento SERVIDOR não localizado";
inline constexpr char kNoMapping[] = "Mapeamento SERVIDOR não localizado";
inline constexpr char kInvalidPath[] = "Caminho SERVIDOR inválido";
inline constexpr char kNoInternet[] = "Erro conexão INTERNET - ATU";
inline constexpr char kNoFtp[] = "Erro conexão FTP - ATU";
inline constexpr char kInstallFailed[] = "Erro gravação da atualização";

struct SetupState : qv::frame::ProgramState {
  SetupState();

  char data[screen::kSize];
  qv::dialog::Dialog dialog;

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;     // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile config;  // C:\QV\PRG\QVMAN.DTA
  qv::rf::RecordFile log;     // C:\QV\PRG\LOG_ERRO.TXT

  char stop_flag = '0';  // this run's answer; copied into item 1 at the end
  bool line_written = false;
  char today[8];         // DDMMYYYY, read once at the start
  char data_root[50];
  char batch[4];         // the working batch and value-file numbers
  char value_file[6];
  char check_date[8];
};

// Error log (error_log.cc).
void OpenLog(SetupState& s);
void WriteLogLine(SetupState& s, std::string_view utf8);
void CloseLog(SetupState& s);

// Record 1 of the configuration file (local_config.cc). OpenConfigRecord
// opens the file for update and reads record 1, writing it as 28 zeros when
// the file or the record is missing; the caller changes its own fields and
// calls RewriteConfigRecord, which rewrites and closes.
void CreateConfigWhenMissing(SetupState& s);
void OpenConfigRecord(SetupState& s);
void RewriteConfigRecord(SetupState& s);
void ReadWorkingValues(SetupState& s);
void StoreBatchNumber(SetupState& s);
void StoreCheckDate(SetupState& s);
// Writes back the check date the run found, so that the next start updates
// again (one start fetched as many batches as it may).
void RestoreCheckDate(SetupState& s);

// First installation and the server path (installation.cc).
void FirstInstallation(SetupState& s);
void AskServerPath(SetupState& s);
void WriteDataRoot(SetupState& s);
// "0" when every folder of the tree is there at the end, "1" otherwise.
char CreateServerFolders(std::string_view path);
bool MarkerExists(std::string_view path);

// The update (update.cc). DownloadUpdateBatch returns true when the batch of
// the advanced number arrived.
bool DownloadUpdateBatch(SetupState& s);
void InstallUpdateBatch(SetupState& s);
// Removes the files an unpacking that was killed left in C:\QV\PRG (the
// unpacker's staging names); the old files beside them are whole.
void RemoveStagingFiles();

// The value files (value_files.cc).
void ImportValueFiles(SetupState& s);

// The set-up form: started afresh (both blocks cleared, control value "N"),
// and one procedure run; false when the form failed.
void StartSetupForm(SetupState& s);
bool RunProcedure(SetupState& s, std::string_view procedure);

}  // namespace qvmansc
