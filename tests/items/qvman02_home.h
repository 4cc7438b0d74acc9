// Whole-program runs of QVMAN02 in a throw-away workstation: the program, its
// screen definition and the audit recorder in C:\QV\PRG; a run loads it
// through the loader with a user and answers its screens from a dialog script
// (or from in-process handlers), with a transcript.
#pragma once

#include <string>
#include <vector>

#include "tests/items/items_home.h"

namespace qv::items::testing {

inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kTankFile[] = "C:\\QV\\DTA\\QVMAN24.DTA";

class Qvman02Home : public ItemsHome {
 public:
  Qvman02Home();

  // Runs QVMAN02 with the user (blank-filled to 10) from the script; returns
  // the program's return code. A failed expectation fails the call (error 10)
  // and is found in the transcript.
  int Run(const std::string& script, const std::string& user = "JOAO");
  // Runs QVMAN02 with whatever front end the test installed.
  int Call(const std::string& user = "JOAO");

  // The script failures the transcript holds ("FAILED ..." lines).
  std::vector<std::string> Failures() const;
  // The audit calls: user (10) + text (102) each.
  std::vector<std::string> AuditLines() const;
  // The item file's records in code order.
  std::vector<std::string> Items() const;
  void PutItems(const std::vector<std::string>& records) const;
};

// The audit texts the register builds: prefix + code (20) + " DESCRIÇÃO: " +
// description, cut or blank-filled to 102 (Windows-1252).
std::string AuditText(const char* prefix_utf8, const std::string& code20,
                      const std::string& description50);

}  // namespace qv::items::testing
