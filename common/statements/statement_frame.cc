/*
 * Drives a statement program's dialogue from account choice to report, keeping the account and
 * person files open throughout and a movement file open only around one report. Run derives the
 * paths from the data root, starts the dialogue, then loops: account step, look-up, period step,
 * conversion, report. The callbacks do the printing and work on the same data block and files as
 * the frame. Form return codes go to the caller's variable, and a forms failure inside the loop
 * leads to the common closing at the end.
 */
#include "common/statements/statement_frame.h"

#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/statements/balance.h"

namespace qv::statements {

namespace account = records::account;

StatementFileSet::StatementFileSet()
    : ini(common::DataRootDescriptor()),
      persons(records::PersonFileDescriptor()),
      accounts(records::OperationAccountDescriptor()),
      movements(records::AccountMovementDescriptor()) {
  common::InitialDataRoot(data_root);
  for (char* path : {person_path, account_path, movement_path}) {
    std::memset(path, ' ', common::kDataPathWidth);
  }
  ini.set_path(common::kDataRootPath);
}

// The result holds references and pointers into this set, so the set must outlive the frame and
// stay where it is.
FrameFiles StatementFileSet::frame_files() {
  return {ini, persons, accounts, movements, data_root, person_path, account_path, movement_path};
}

// Must run once per typed period: 31122024 becomes 20241231, but a second pass would scramble that
// into 12312420.
void StatementFrame::ConvertPeriod() {
  ConvertPeriodDate(d_.data() + at_.period_start);
  ConvertPeriodDate(d_.data() + at_.period_end);
}

bool StatementFrame::OpenMovements(const char* code6) {
  if (!records::BuildMovementPath(f_.data_root, std::string_view(code6, 6), f_.movement_path)) {
    return false;
  }
  f_.movements.set_path(std::string_view(f_.movement_path, common::kDataPathWidth));
  return f_.movements.Open(rf::OpenMode::kInput, rf::LockMode::kManual).ok();
}

void StatementFrame::Run(const std::function<void(char* data)>& init,
                         const FrameReports& reports) {
  if (common::ReadDataRoot(f_.ini, f_.data_root) != common::DataRootSource::kFromFile) return;
  common::BuildDataPaths(f_.data_root, f_.account_path, records::kOperationAccountFileSuffix);
  common::BuildDataPaths(f_.data_root, f_.person_path, records::kPersonFileSuffix);
  f_.accounts.set_path(std::string_view(f_.account_path, common::kDataPathWidth));
  f_.persons.set_path(std::string_view(f_.person_path, common::kDataPathWidth));

  const bool started = d_.StartDialog(init);
  // Copied before the test, so the caller also gets the code of a start that failed.
  return_code_ = d_.return_code();
  if (!started) return;
  common::CreateMissingFiles({&f_.persons, &f_.accounts});
  f_.accounts.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  f_.persons.Open(rf::OpenMode::kInput, rf::LockMode::kManual);

  char* data = d_.data();
  for (;;) {
    return_code_ = d_.CallDialog("ROTINA");
    if (d_.leaving() || failed()) break;
    // This branch skips the period step and its conversion, so all_accounts has to see to both
    // itself.
    if (reports.all_accounts && std::memcmp(data + at_.account_code, "000000", 6) == 0) {
      reports.all_accounts();
      if (failed()) break;
      continue;
    }
    rf::RecordFile& a = f_.accounts;
    std::memset(a.record(), ' ', a.record_length());
    std::memcpy(a.record() + account::kCode, data + at_.account_code, 6);
    a.set_key_of_reference(0);
    const rf::Status read = a.ReadKey(/*lock=*/false);
    if (!read.ok()) {
      return_code_ = d_.ShowMessage(read.invalid_key()
                                        ? std::string(kAccountNotOnFile)
                                        : common::FileFailureText(read, common::FileStep::kRead));
      if (failed()) break;
      continue;
    }
    std::memcpy(data + at_.description, a.record() + account::kDescription,
                account::kDescriptionWidth);
    return_code_ = d_.CallDialog("LEITURA");
    if (failed()) break;
    // Going back happens before ConvertPeriod, which leaves the dates in the order they were
    // typed.
    if (d_.action() == 'C') continue;
    ConvertPeriod();
    if (!OpenMovements(a.record() + account::kCode)) continue;  // read as empty
    rf::RecordFile& m = f_.movements;
    std::memset(m.record(), '0', records::movement::kKeyWidth);
    if (reports.start_after) {
      // start_after is called only now so that it can build its key from the converted dates; it
      // must return at least kKeyWidth bytes.
      std::memcpy(m.record(), reports.start_after().data(), records::movement::kKeyWidth);
    }
    m.set_key_of_reference(0);
    // kGreater excludes the key itself, so a record whose key equals the start key is passed over.
    if (m.Start(rf::Relation::kGreater).ok()) reports.statement();
    // Closed on every round, because the next account chosen has a movement file of its own.
    m.Close();
    if (failed()) break;
  }
  if (f_.accounts.is_open()) f_.accounts.Close();
  if (f_.persons.is_open()) f_.persons.Close();
}

}  // namespace qv::statements
