// QVMAP08's entry: the statement frame with its reports.
#include <cstring>

#include "common/statements/statement_frame.h"
#include "finance/statements/balances/statements.h"

namespace qvmap08 {

namespace {

// Gives both the constructor and the frame the same starting block. The blanks go first, since
// they cover the whole block and would wipe the zeros set after them.
void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  data[kSpare] = '0';
  // Period start, period end and account code lie side by side, so one fill of 22 bytes from
  // offset 62 stops just before the description at 84, which stays blank.
  std::memset(data + kPeriodStart, '0', 8 + 8 + 6);
  data[kDetail] = '0';
}

}  // namespace

StatementState::StatementState()
    : dialog({kDefinition, kVersion, 'S', qv::statements::kStatementLeaveCode, kAction, kMessage,
              kMessageWidth},
             data, kSize) {
  SetStartingValues(data);
  files.Declare({&f.ini, &f.persons, &f.accounts, &f.movements});
}

}  // namespace qvmap08

namespace {

void StatementsMain(qvmap08::StatementState& s, qv::frame::Params&) {
  qv::statements::StatementFrame frame(
      s.f.frame_files(), s.dialog, s.return_code,
      {qvmap08::kPeriodStart, qvmap08::kPeriodEnd, qvmap08::kAccountCode, qvmap08::kDescription});
  // Only the all-accounts report takes the frame, because it runs a period step of its own.
  frame.Run(qvmap08::SetStartingValues,
            {[&s, &frame] { s.return_code = qvmap08::BalanceSummary(s, frame); },
             [&s] { s.return_code = qvmap08::AccountStatement(s); }});
}

}  // namespace

// No items: the report menu passes nothing.
QV_MODULE(QVMAP08, qvmap08::StatementState, StatementsMain, qv::frame::kNoItems)
