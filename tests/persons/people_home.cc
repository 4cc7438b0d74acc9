/*
 * Builds a temporary workstation, runs the people programs on it through the loader and gives
 * tests the records, audit lines and locks to compare. The constructor fixes the clock and
 * installs the programs; Run then sets the script and passes on to Call, which shapes the one
 * parameter. Records and Put find a file's layout by its path through DescriptorOf, as do the lock
 * helpers. Person, Employee, Padded and AuditText build expected bytes with the same field tables
 * and text conversion that the programs' records use.
 */
#include "tests/persons/people_home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "common/records/document_record.h"
#include "common/records/employee_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/viewer_setting_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qv::people::testing {

namespace {

// Compares the text of the path, not the pointer. A path that matches none of the first five gets
// the viewer settings' layout, so a new file needs its own line here or its records are read with
// the wrong one.
qv::rf::FileDescriptor DescriptorOf(const char* file) {
  const std::string_view f = file;
  if (f == kPersonFile) return qv::records::PersonFileDescriptor();
  if (f == kEmployeeFile) return qv::records::EmployeeFileDescriptor();
  if (f == kAccountFile) return qv::records::OperationAccountDescriptor();
  if (f == kOperationFile) return qv::records::VehicleOperationDescriptor();
  if (f == kDocumentFile) return qv::records::DocumentFileDescriptor();
  return qv::records::ViewerSettingDescriptor();
}

}  // namespace

PeopleHome::PeopleHome()
    : TempWorkstation("people", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/IMG"}) {
  FixClock("20240315", "103000");
  Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  for (const char* name : {"QVMAP20.so", "QVMAP20.qvf", "QVMAP19.so", "QVMAP19.qvf",
                           "QVMAP17.so", "QVMAN31.qvf", "QVMAP16.so", "QVIMP.so"}) {
    // A program that is not built is passed over here, and its absence shows first in a test that
    // calls it. The audit recorder below is installed without this check.
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / name)) Install(name);
  }
  Install("QVMANAU.so", QV_TEST_AUDIT_DIR);
}

int PeopleHome::Run(std::string_view program, const std::string& script, const std::string& item) {
  UseScript(script);
  return Call(program, item);
}

int PeopleHome::Call(std::string_view program, const std::string& item) {
  std::string bytes = item;
  // The parameter has a fixed width: 5 digits of owner for QVMAP17, 10 bytes of user for the
  // others. JOAO gets six blanks; a longer item is cut.
  const int length = program == "QVMAP17" ? 5 : 10;
  bytes.resize(length, ' ');
  return qv::loader::CallProgram("C:\\QV\\PRG\\" + std::string(program),
                                 {{bytes.data(), length}});
}

std::vector<std::string> PeopleHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> PeopleHome::AuditLines() const {
  return qv::testing::Lines(Read("C/QV/TMP/AUDIT.TXT"));
}

std::vector<std::string> PeopleHome::Records(const char* file) const {
  return qv::testing::ReadRecords(DescriptorOf(file), file);
}

void PeopleHome::Put(const char* file, const std::vector<std::string>& records) const {
  qv::testing::PutRecords(DescriptorOf(file), file, records);
}

std::string Person(std::string_view code6, std::string_view name, char type,
                   std::string_view document) {
  namespace p = qv::records::person;
  std::string rec(qv::records::kPersonRecordLength, ' ');
  qv::records::NewPersonRecord(rec.data(), code6);
  qv::sys::PutText(rec.data() + p::kName.offset, p::kName.width, name);
  qv::sys::PutText(rec.data() + p::kDocumentText.offset, p::kDocumentText.width, document);
  // Reads the 18 bytes just stored, so the document text has to be put first.
  qv::records::PersonDocumentDigits(std::string_view(rec.data() + p::kDocumentText.offset, 18),
                                    rec.data() + p::kDocumentNumber.offset);
  rec[p::kPersonType.offset] = type;
  return rec;
}

std::string Employee(std::string_view code5, std::string_view name, std::string_view phone,
                     std::string_view mobile, std::string_view unit, std::string_view vehicle,
                     std::string_view function) {
  namespace e = qv::records::employee;
  std::string rec(qv::records::kEmployeeRecordLength, ' ');
  qv::records::ClearEmployeeRecord(rec.data());
  auto put = [&rec](e::Field f, std::string_view v) {
    qv::sys::PutText(rec.data() + f.offset, f.width, v);
  };
  // Copies five bytes unchecked, so `code5` must have at least five.
  std::memcpy(rec.data(), code5.data(), 5);
  put(e::kName, name);
  put(e::kTelephone, phone);
  put(e::kMobile, mobile);
  put(e::kUnit, unit);
  put(e::kVehicle, vehicle);
  put(e::kFunction, function);
  return rec;
}

std::string Padded(std::string_view utf8, std::size_t width) {
  // Converted before it is sized, because the width counts record bytes: an accented letter has
  // two bytes in UTF-8 and one in the record. A longer text is cut.
  std::string s = qv::sys::FromUtf8(utf8);
  s.resize(width, ' ');
  return s;
}

std::string AuditText(const char* prefix_utf8, const std::string& fields) {
  // `fields` is already in record bytes; converting it too would garble its accented letters.
  std::string text = qv::sys::FromUtf8(prefix_utf8) + fields;
  text.resize(102, ' ');
  return text;
}

LockHolder::LockHolder(const char* file, std::string_view key)
    : RecordHolder(DescriptorOf(file), file, std::string(key), -1) {}

}  // namespace qv::people::testing

namespace qv::people::testing {

// The read is made in a forked child so that it counts as another workstation's. The child answers
// through its exit code and leaves by _exit, which skips the exit handlers and buffered output
// inherited from the test.
bool LockedElsewhere(const char* file, std::string_view key) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    qv::rf::RecordFile f(DescriptorOf(file));
    f.set_path(file);
    f.Open(qv::rf::OpenMode::kUpdate);
    f.SetRecord(key);
    const qv::rf::Status s = f.ReadKey(true);
    ::_exit(s.runtime_error() == 68 ? 1 : 0);  // held by another
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // True needs a normal exit with code 1, that is status 68. Another outcome, such as a record
  // that does not exist, gives false, so false does not prove that the record is there.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace qv::people::testing
