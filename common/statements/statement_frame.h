// The frame both statement programs run (QVMAP08, QVMAP07): the start, the
// account step "ROTINA" and the period step "LEITURA", and the movement file
// of the account chosen, opened for input around one report.
//
//   StatementFrame frame(files, dialog, return_code, layout);
//   frame.Run(init, {all_accounts, statement});
//
// Run: without QVMAN.INI (or without its first line) it returns at once.
// Then the first form call (a failure returns before any file is created);
// the person file, then the account file, created when missing; both opened
// for input for the whole dialogue. "ROTINA" repeats until its action code
// is the leave code "F". Code "000000" runs `all_accounts` when the program
// has one (QVMAP08), without a look-up. Any other code is read on the
// account file: only a class "0" read is an account ("Conta operacional não
// cadastrada" for one not on file, the file-status text otherwise, and the
// account step again). The description goes to the form, "LEITURA" runs ("C"
// back to the account step), the period dates are rewritten in place as
// YYYYMMDD, and the movement file is opened for input and positioned after
// twelve zeros (or the program's own key): `statement` runs only when a
// record follows. A movement
// file that is missing or does not open reads as empty: nothing is printed.
// A code that is not six digits names no file and prints nothing. A forms
// failure after the first call ends the dialogue.
#pragma once

#include <functional>
#include <string>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::statements {

inline constexpr char kStatementLeaveCode = 'F';
inline constexpr char kAccountNotOnFile[] = "Conta operacional não cadastrada";

// Where the frame's fields lie in the program's data block.
struct FrameLayout {
  int period_start;  // 8 digits
  int period_end;    // 8 digits
  int account_code;  // 6 digits
  int description;   // 30
};

// The program's files and their 100-character name items, in its working
// storage (the close-all closes them).
struct FrameFiles {
  rf::RecordFile& ini;
  rf::RecordFile& persons;
  rf::RecordFile& accounts;
  rf::RecordFile& movements;
  char* data_root;      // 50
  char* person_path;    // 100 each
  char* account_path;
  char* movement_path;
};

// The files of a statement program and their name items, as its working
// storage holds them: the data root, the person, account and movement files,
// declared in this order, the order of the close-all.
struct StatementFileSet {
  StatementFileSet();
  FrameFiles frame_files();

  char data_root[50];
  char person_path[100];
  char account_path[100];
  char movement_path[100];
  rf::RecordFile ini;
  rf::RecordFile persons;    // FORNECE, for input for the whole dialogue
  rf::RecordFile accounts;   // BANCO, for input for the whole dialogue
  rf::RecordFile movements;  // CAIXA, for input while a report runs
};

struct FrameReports {
  std::function<void()> all_accounts;  // code "000000"; empty: looked up like any code
  std::function<void()> statement;     // the account read, its file positioned
  // The key (12 bytes) the movement file is positioned after, once the period
  // is converted; empty: twelve zeros, the file's first line.
  std::function<std::string()> start_after;
};

class StatementFrame {
 public:
  StatementFrame(FrameFiles files, dialog::Dialog& dialog, int& return_code, FrameLayout layout)
      : f_(files), d_(dialog), return_code_(return_code), at_(layout) {}

  void Run(const std::function<void(char* data)>& init, const FrameReports& reports);

  // The period dates rewritten in place as YYYYMMDD (the summary does this
  // itself, after its own "LEITURA").
  void ConvertPeriod();
  // Opens the movement file of `code6` for input; false, with nothing open,
  // when the code names no file or the file does not open.
  bool OpenMovements(const char* code6);

  bool failed() const { return d_.error_code() != 0; }

 private:
  FrameFiles f_;
  dialog::Dialog& d_;
  int& return_code_;
  FrameLayout at_;
};

}  // namespace qv::statements
