// A throw-away workstation for one set-up test, as the main program finds it
// before it makes its local folders: C:\QV\PRG holding QVMANSC with its screen
// definition, the unpacker, the logo and the platform library, today fixed at
// 10 February 2024. A run loads QVMANSC through the loader with the stop flag
// (the one item the main program passes) and answers its screens from a
// dialog script, with a transcript. File errors that would end the process
// are recorded instead. Everything goes at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/setup/support/test_ftp_server.h"
#include "tests/support/temp_workstation.h"

namespace qvmansc::testing {

inline constexpr char kToday[] = "20240210";
inline constexpr char kTodayDdMm[] = "10022024";

class SetupHome : public qv::testing::TempWorkstation {
 public:
  explicit SetupHome(std::initializer_list<std::string_view> folders = {"C/QV/PRG"});
  ~SetupHome();

  // Runs QVMANSC; returns the stop flag it left. `script` answers its forms
  // (none: any call that waits fails, as a forms failure).
  char Run(std::string_view script = "");
  using TempWorkstation::Run;

  // QVMAN.INI with this line 1 (nullptr: the file holds no line).
  void PutDataRoot(const char* line) const;
  // Record 1 of QVMAN.DTA (28 digits); nullptr makes the file without it.
  void PutConfig(const char* record) const;
  // Record 1 of QVMAN.DTA, "" when the file or the record is missing.
  std::string Config() const;
  // The server marker under the data root "C:" (C:\QV\DTA\QVMAN.DTA).
  void PutMarker() const;
  // A workstation the set-up passes without a screen: data root "C:", the
  // marker and this record 1.
  void SetUp(const char* record) const;
  // Points the set-up library at a test server.
  void UseServer(const TestFtpServer& server) const;

  // The lines of C:\QV\PRG\LOG_ERRO.TXT in UTF-8, each without its CRLF and
  // trailing blanks; `exists` tells whether the file is there.
  std::vector<std::string> LogLines(bool* exists = nullptr) const;
  // The raw bytes of the log.
  std::string LogBytes() const { return Read("C/QV/PRG/LOG_ERRO.TXT"); }
  // The procedures QVMANSC ran, in order (the first call of each start of
  // the form names none and is left out).
  std::vector<std::string> Procedures() const;
  // The message of each "CAMINHO" call, in order.
  std::vector<std::string> PromptMessages() const;
  std::vector<std::string> FileErrors() const;
};

// The script step that types a path into the path prompt and confirms it.
std::string PathAnswer(const std::string& path);
// Windows-1252 bytes of a UTF-8 text.
std::string W(std::string_view utf8);
// The 80-character log line of a message.
std::string LogLine(std::string_view utf8);

}  // namespace qvmansc::testing
