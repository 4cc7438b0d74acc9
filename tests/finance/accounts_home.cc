/*
 * Builds the workstation the account tests run on and the fixed-width records they compare. The
 * constructor adds the account programs to what the people registers' base class lays out; a test
 * then seeds accounts and movement files, runs a program and reads the files back. Account and
 * Movement give whole records byte for byte, so the same builders serve to seed a file and to
 * state its expected content.
 */
#include "tests/finance/accounts_home.h"

#include <filesystem>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "platform/sys/text.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qv::finance::testing {

AccountsHome::AccountsHome() {
  for (const char* name : {"QVMAP21.so", "QVMAP21.qvf", "QVMAP15.so", "QVMAP02.so",
                           "QVMAP02.qvf", "QVMAN18.so", "QVMAP08.so", "QVMAP08.qvf",
                           "QVMAP07.so", "QVMAP07.qvf"}) {
    // A program that is not in the build folder is skipped without a failure here, so the
    // workstation can still be set up for tests that do not need it.
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / name)) Install(name);
  }
}

std::string AccountsHome::MovementFile(std::string_view code6) {
  return "C:\\QV\\DTA\\MN" + std::string(code6) + ".DTA";
}

std::string AccountsHome::NotesFile(std::string_view code6) {
  return "C/QV/DTA/HC" + std::string(code6) + ".TXT";
}

std::vector<std::string> AccountsHome::Movements(std::string_view code6) const {
  return qv::testing::ReadRecords(qv::records::AccountMovementDescriptor(), MovementFile(code6));
}

void AccountsHome::PutMovements(std::string_view code6,
                                const std::vector<std::string>& lines) const {
  qv::testing::PutRecords(qv::records::AccountMovementDescriptor(), MovementFile(code6), lines);
}

bool AccountsHome::HasMovementFile(std::string_view code6) const {
  // Exists takes the host path relative to the root, not the drive path MovementFile gives, so the
  // name is built a second time and the two must be kept in step.
  return Exists("C/QV/DTA/MN" + std::string(code6) + ".DTA");
}

std::vector<std::string> AccountsHome::AccountModuleCalls() const {
  if (!Exists("C/QV/TMP/QVMAP15.TXT")) return {};
  return qv::testing::Lines(Read("C/QV/TMP/QVMAP15.TXT"));
}

std::string Account(std::string_view code6, std::string_view description, std::string_view owner6,
                    std::string_view rest) {
  namespace a = qv::records::account;
  std::string rec(qv::records::kOperationAccountRecordLength, ' ');
  rec.replace(a::kCode, 6, code6);
  qv::sys::PutText(rec.data() + a::kDescription, a::kDescriptionWidth, description);
  rec.replace(a::kOwner, 6, owner6);
  qv::sys::PutText(rec.data() + a::kRest, 20, rest);
  return rec;
}

std::string Movement(std::string_view date8, std::string_view entry4, long long cents, char type,
                     std::string_view document, std::string_view history,
                     std::string_view person6, char mark) {
  namespace m = qv::records::movement;
  std::string rec(qv::records::kAccountMovementRecordLength, ' ');
  rec.replace(m::kDate, 8, date8);
  rec.replace(m::kEntry, 4, entry4);
  // The value is in cents, zero-filled to 11 digits: 123450 becomes 00000123450, that is 1.234,50.
  // A text of another length would shift the fields behind it.
  rec.replace(m::kValue, 11, qv::testing::Digits(cents, 11));
  rec[m::kType] = type;
  qv::sys::PutText(rec.data() + m::kDocument, m::kDocumentWidth, document);
  qv::sys::PutText(rec.data() + m::kHistory, m::kHistoryWidth, history);
  rec.replace(m::kPerson, 6, person6);
  rec[m::kMark] = mark;
  return rec;
}

}  // namespace qv::finance::testing
