// A throw-away workstation for the payables tests: the data root "C:" named
// in C:\QV\PRG\QVMAN.INI, the folders C:\QV\PRG, TMP and DTA, today fixed
// at 15 March 2024; the title entry, the settlement, their screen
// definitions, the marking program stand-in, the audit recorder
// (C:\QV\TMP\AUDIT.TXT) and the print program installed. A run loads a
// program through the loader with a user and answers its screens from a
// dialog script, with a transcript.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/record_holder.h"
#include "tests/support/temp_workstation.h"

namespace qv::payables::testing {

inline constexpr char kTitleFile[] = "C:\\QV\\DTA\\QVMAN15.DTA";
inline constexpr char kPersonFile[] = "C:\\QV\\DTA\\QVMAN12.DTA";
inline constexpr char kHistoryFile[] = "C:\\QV\\DTA\\QVMAN13.DTA";
inline constexpr char kLinkFile[] = "C:\\QV\\DTA\\QVMAN18.DTA";
inline constexpr char kCostCentreFile[] = "C:\\QV\\DTA\\QVMAN14.DTA";
inline constexpr char kSelectionFile[] = "C:\\QV\\TMP\\QVMAP04.TMP";
inline constexpr char kVoucherCopy[] = "C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP";

class PayablesHome : public qv::testing::TempWorkstation {
 public:
  PayablesHome();

  // Runs QVMAP01 or QVMAP04 from the script; returns its return code. A
  // failed expectation fails the call (error 10) and is in the transcript.
  int Run(std::string_view program, const std::string& script);
  // The same with whatever front end the test installed.
  int Call(std::string_view program);
  std::vector<std::string> Failures() const;
  // The audit calls: user (10) + text (102) each.
  std::vector<std::string> AuditLines() const;

  std::vector<std::string> Records(const char* file) const;
  void Put(const char* file, const std::vector<std::string>& records) const;
};

// A 154-byte title as stored: number, supplier, document, issue and due
// dates (YYYYMMDD), amount in cents; open, debit, no cost centre.
struct TitleSpec {
  std::string number = "000001";
  std::string supplier = "000000";
  std::string document = "";
  std::string issue = "20240301";
  std::string due = "20240401";
  long long amount = 0;
  std::string payment = "00000000";
  long long paid = 0;
  char status = 'A';
  std::string cost_centre1 = "0000000000";
  long long share1 = 0;
  std::string cost_centre2 = "0000000000";
  long long share2 = 0;
  std::string cost_centre3 = "0000000000";
  long long share3 = 0;
  std::string history = "0000";
  std::string link = "0000";
};
std::string Title(const TitleSpec& t);
std::string Placeholder(const std::string& number);

// A 230-byte history or link text; a 416-byte cost centre with its flag.
std::string TextRecord(const std::string& code4, std::string_view text);
std::string CostCentre(const std::string& code10, std::string_view text, char flag = 'S');
// A 320-byte person with the CPF/CNPJ text at 165.
std::string Person(const std::string& code6, std::string_view name, std::string_view document = "");

// An audit text: the prefix (UTF-8), then the fields, blank-filled to 102.
std::string AuditText(const char* prefix_utf8, const std::string& fields);

// Another workstation holding one title under its lock, from construction
// to destruction (a child process).
class TitleLockHolder : public qv::testing::RecordHolder {
 public:
  explicit TitleLockHolder(std::string_view number6);
};

}  // namespace qv::payables::testing
