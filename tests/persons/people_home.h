// A throw-away workstation for the people registers' tests: the data root
// "C:" named in C:\QV\PRG\QVMAN.INI, the folders C:\QV\PRG, TMP, DTA and IMG,
// today fixed at 15 March 2024; the registers, their screen definitions, the
// audit recorder (C:\QV\TMP\AUDIT.TXT), the person module stand-in and the
// print program installed. A run loads a register through the loader with
// a user and answers its screens from a dialog script, with a transcript.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/record_holder.h"
#include "tests/support/temp_workstation.h"

namespace qv::people::testing {

inline constexpr char kPersonFile[] = "C:\\QV\\DTA\\QVMAN12.DTA";
inline constexpr char kEmployeeFile[] = "C:\\QV\\DTA\\QVMAN20.DTA";
inline constexpr char kAccountFile[] = "C:\\QV\\DTA\\QVMAN09.DTA";
inline constexpr char kOperationFile[] = "C:\\QV\\DTA\\QVMAN10.DTA";
inline constexpr char kDocumentFile[] = "C:\\QV\\DTA\\QVMANF2.DTA";
inline constexpr char kSettingsFile[] = "C:\\QV\\PRG\\QVMAND1.DTA";

class PeopleHome : public qv::testing::TempWorkstation {
 public:
  PeopleHome();

  // Runs the register (QVMAP20, QVMAP19) or the archive (QVMAP17, with the
  // 5-digit owner as its item) from the script; returns its return code. A
  // failed expectation fails the call (error 10) and is in the transcript.
  int Run(std::string_view program, const std::string& script, const std::string& item = "JOAO");
  // The same with whatever front end the test installed.
  int Call(std::string_view program, const std::string& item = "JOAO");

  std::vector<std::string> Failures() const;
  // The audit calls: user (10) + text (102) each.
  std::vector<std::string> AuditLines() const;

  std::vector<std::string> Records(const char* file) const;
  void Put(const char* file, const std::vector<std::string>& records) const;
};

// A 320-byte person: a new person of the code, with the name, the person
// type and the CPF/CNPJ text given (UTF-8), its number derived.
std::string Person(std::string_view code6, std::string_view name, char type = '2',
                   std::string_view document = "");
// A 572-byte employee: cleared, with the code, the name and the listed
// fields.
std::string Employee(std::string_view code5, std::string_view name, std::string_view phone = "",
                     std::string_view mobile = "", std::string_view unit = "",
                     std::string_view vehicle = "", std::string_view function = "");

// A text (UTF-8) as a record holds it: Windows-1252, blank-filled to `width`.
std::string Padded(std::string_view utf8, std::size_t width);

// An audit text: the prefix (UTF-8), then the fields as stored, blank-filled
// to 102.
std::string AuditText(const char* prefix_utf8, const std::string& fields);

// Another workstation holding one record of a file under its lock, from its
// construction to its destruction (a child process).
class LockHolder : public qv::testing::RecordHolder {
 public:
  // `file` is one of the files above; `key` is its prime key.
  LockHolder(const char* file, std::string_view key);
};

}  // namespace qv::people::testing

namespace qv::people::testing {

// Whether another workstation would find the record locked now: a child
// process tries to read it with lock.
bool LockedElsewhere(const char* file, std::string_view key);

}  // namespace qv::people::testing
