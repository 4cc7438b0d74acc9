// QVMAP08, the account statements: its working storage and its routines:
//   main.cc               the working storage, the entry, the frame
//                         (common/statements/statement_frame.h) with its
//                         reports
//   account_statement.cc  AccountStatement: one account's movements over the
//                         period, with the running balance, 44 lines a page
//                         and the totals block on every page
//   balance_summary.cc    BalanceSummary: every account, one line each or a
//                         block each with its movements
//
// The frame's account step "ROTINA" ("F" leaves), its period step "LEITURA"
// ("C" goes back), the period dates rewritten in place before each report.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/statements/statement_frame.h"
#include "finance/statements/balances/layout.h"
#include "platform/recfile/recfile.h"

namespace qvmap08 {


struct StatementState : qv::frame::ProgramState {
  StatementState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  qv::statements::StatementFileSet f;

};

// AccountStatement (account_statement.cc): the statement of the account in
// the account file's record area, from its movement file positioned before
// its first line, over the period of the data block (YYYYMMDD). Returns the
// print program's return code.
int AccountStatement(StatementState& s);

// BalanceSummary (balance_summary.cc): the all-accounts summary, for the
// account code "000000", after its own period step. Returns the print
// program's return code (or the last form call's).
int BalanceSummary(StatementState& s, qv::statements::StatementFrame& frame);

}  // namespace qvmap08
