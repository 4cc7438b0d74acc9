// QVMAP07's entry: the statement frame with its one report.
#include <cstring>
#include <string>

#include "common/statements/statement_frame.h"
#include "finance/statements/documents/statement.h"

namespace qvmap07 {

namespace {

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  data[kFormDigit] = '0';
  data[kSummaryOption] = '0';
  std::memset(data + kPeriodStart, '0', 16);
  std::memset(data + kCreditsWanted, '0', 4);
  std::memset(data + kAccountCode, '0', 6);
  std::memset(data + kFirstPerson, '0', 12);
}

}  // namespace

StatementState::StatementState()
    : dialog({kDefinition, kVersion, 'S', qv::statements::kStatementLeaveCode, kAction, kMessage,
              kMessageWidth},
             data, kSize) {
  SetStartingValues(data);
  files.Declare({&f.ini, &f.persons, &f.accounts, &f.movements});
}

}  // namespace qvmap07

namespace {

void StatementMain(qvmap07::StatementState& s, qv::frame::Params&) {
  qv::statements::StatementFrame frame(
      s.f.frame_files(), s.dialog, s.return_code,
      {qvmap07::kPeriodStart, qvmap07::kPeriodEnd, qvmap07::kAccountCode, qvmap07::kDescription});
  // Under summary option "0" the statement starts at the period start.
  auto start_after = [&s] {
    return s.data[qvmap07::kSummaryOption] == '0'
               ? std::string(s.data + qvmap07::kPeriodStart, 8) + "0000"
               : std::string(12, '0');
  };
  frame.Run(qvmap07::SetStartingValues,
            {/*all_accounts=*/{}, [&s] { s.return_code = qvmap07::DocumentStatement(s); },
             start_after});
}

}  // namespace

// No items: the report menu passes nothing.
QV_MODULE(QVMAP07, qvmap07::StatementState, StatementMain, qv::frame::kNoItems)
