// QVMAP08's entry: the statement frame with its reports.
#include <cstring>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/statements/statement_frame.h"
#include "finance/statements/balances/statements.h"

namespace qvmap08 {

namespace {

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  data[kSpare] = '0';
  std::memset(data + kPeriodStart, '0', 8 + 8 + 6);
  data[kDetail] = '0';
}

}  // namespace

StatementState::StatementState()
    : dialog({kDefinition, kVersion, 'S', qv::statements::kStatementLeaveCode, kAction, kMessage,
              kMessageWidth},
             data, kSize),
      ini(qv::common::DataRootDescriptor()),
      persons(qv::records::PersonFileDescriptor()),
      accounts(qv::records::OperationAccountDescriptor()),
      movements(qv::records::AccountMovementDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {person_path, account_path, movement_path}) std::memset(path, ' ', kPathWidth);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &persons, &accounts, &movements});
}

}  // namespace qvmap08

namespace {

void StatementsMain(qvmap08::StatementState& s, qv::frame::Params&) {
  qv::statements::StatementFrame frame(
      {s.ini, s.persons, s.accounts, s.movements, s.data_root, s.person_path, s.account_path,
       s.movement_path},
      s.dialog, s.return_code,
      {qvmap08::kPeriodStart, qvmap08::kPeriodEnd, qvmap08::kAccountCode, qvmap08::kDescription});
  frame.Run(qvmap08::SetStartingValues,
            {[&s, &frame] { s.return_code = qvmap08::BalanceSummary(s, frame); },
             [&s] { s.return_code = qvmap08::AccountStatement(s); }});
}

}  // namespace

// No items: the report menu passes nothing.
QV_MODULE(QVMAP08, qvmap08::StatementState, StatementsMain, qv::frame::kNoItems)
