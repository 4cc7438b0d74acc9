// QVMAP07, the statement with document summary: its working storage and its
// routines:
//   main.cc           the working storage, the entry, the frame
//                     (common/statements/statement_frame.h) with no
//                     all-accounts branch, positioned by the summary option
//   statement.cc      DocumentStatement: the selected movements of the period
//                     with one running balance, 54 lines a page, the footer
//                     on every page, then the document summary
//   document_rules.cc the rules: the eight selection tests, the summary table
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/statements/statement_frame.h"
#include "common/print_spool/print_spool.h"
#include "finance/statements/documents/layout.h"
#include "platform/recfile/recfile.h"

namespace qvmap07 {

inline constexpr int kLineLimit = 60;

struct StatementState : qv::frame::ProgramState {
  StatementState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  qv::statements::StatementFileSet f;


  // Not reset by a run: every page heading sets it to 7; when a run prints
  // no heading its summary lines count on from the value a run left.
  qv::common::LineCounter lines{kLineLimit};
};

// The statement of the account in the account file's record area, its
// movement file positioned. Returns the print program's return code.
int DocumentStatement(StatementState& s);

}  // namespace qvmap07
