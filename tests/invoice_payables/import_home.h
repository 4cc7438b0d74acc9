// A throw-away workstation for the invoice payables import run whole: the
// data root "C:" named in C:\QV\PRG\QVMAN.INI, today fixed at 15 March 2024,
// QVMAP05, its screen definition and the posting library's stand-in
// QVMAP05A installed. A run loads QVMAP05 through the loader as the report
// launcher does, its screens answered from a dialog script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/record_holder.h"
#include "tests/support/temp_workstation.h"

namespace qvmap05::testing {

inline constexpr char kPersonFile[] = "C:\\QV\\DTA\\QVMAN12.DTA";
inline constexpr char kMemoryFile[] = "C:\\QV\\DTA\\QVMAN21.DTA";
inline constexpr char kRegisterFile[] = "C:\\QV\\DTA\\QVMAN22.DTA";

// The public NF-e of two installments of 2.890,00 (number 001687, issued on
// 16 August 2018 by CNPJ 75.335.849/0001-15), as published.
inline constexpr char kTwoInstallments[] = "26180875335849000115550010000016871192213331-nfe.xml";
// The name its copy takes in C:\QV\NML.
inline constexpr char kTwoInstallmentsCopy[] = "261808753358490001155500100000168711922133310NFE.XML";
inline constexpr char kIssuerCnpj[] = "75335849000115";

// The bytes of a public fiscal document of the tests' fixture folder.
std::string PublicDocument(const std::string& name);

class ImportHome : public qv::testing::TempWorkstation {
 public:
  ImportHome();

  // Runs QVMAP05 from the script; returns its return code.
  int Run(const std::string& script);
  // The same with whatever front end the test installed.
  int Call();
  std::vector<std::string> Failures() const;

  // Drops a file into C:\QV\XML.
  void Drop(const std::string& name, std::string_view bytes) const;
  // The answers of QVMAP05A, call by call ("AMOUNT14 [V1 V2 V3]" a line).
  void PostingAnswers(const std::string& lines) const;
  // The eleven items of each call QVMAP05A logged, blank-separated.
  std::vector<std::string> PostingCalls() const;

  std::vector<std::string> Records(const char* file) const;
  void Put(const char* file, const std::vector<std::string>& records) const;
};

// A 320-byte person: code, the digits at 6 and the display form at 165.
std::string Person(const std::string& code, const std::string& digits, const std::string& display,
                   const std::string& name = "");

// One item of a QVMAP05A call as the log shows it: the eleven items of the
// hand-off of the two-installment NF-e to `supplier`, for one amount, due
// date and installment number, with the remembered values.
std::string TwoInstallmentsCall(const std::string& amount, const std::string& due,
                                const std::string& installment, const std::string& supplier,
                                const std::string& remembered = "0000 0000 0000000000");

// Another workstation holding one of the three data files open for output,
// so that any other opening is refused, until destruction.
class FileHolder : public qv::testing::FileHolder {
 public:
  explicit FileHolder(const char* file);
};

}  // namespace qvmap05::testing
