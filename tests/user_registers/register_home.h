// A throw-away workstation for the user registers' tests: the main program's
// test tree (tests/launcher/support) with QVMAN17 and QVMAP25 and their
// screen definitions in C:\QV\PRG and the data root "C:" in QVMAN.INI. A run
// loads a register in-process through the loader and answers its screens
// from a dialog script, with a transcript; the main program runs as a
// process beside it.
#pragma once

#include <string>
#include <vector>

#include "tests/launcher/support/launcher_home.h"

namespace qv::register_test {

// The twin differences the tests look at.
struct Twin {
  const char* program;  // "QVMAN17"
  const char* file;     // below the root: "C/QV/DTA/QVMAN00.DTA"
  int rights;           // 17 or 30
  bool admin_flag;      // QVMAN17: the block's flag at 209
};
inline const Twin kQvman17{"QVMAN17", "C/QV/DTA/QVMAN00.DTA", 17, true};
inline const Twin kQvmap25{"QVMAP25", "C/QV/DTA/QVMAP00.DTA", 30, false};

class RegisterHome : public launcher_test::LauncherHome {
 public:
  RegisterHome();

  // Records of the twin's user file ("" for a user not on file).
  void PutUser(const Twin& t, const std::string& record) const;
  std::string User(const Twin& t, const std::string& name) const;
  std::vector<std::string> Users(const Twin& t) const;

  // Runs the register from the script; its return code. A failed
  // expectation fails the call (error 10) and is listed by Failures().
  int RunRegister(const Twin& t, const std::string& script) const;
  std::vector<std::string> Failures() const;
};

// A user record of the twin: name, stored password, rights.
std::string UserRecord(const std::string& name, const std::string& password,
                       const std::string& rights);

// Another workstation holding a user record under the register's lock (a
// process running the register, tests/user_registers/programs).
class OtherWorkstation {
 public:
  OtherWorkstation(const Twin& t, const std::string& user);
  ~OtherWorkstation();  // leaves the register
  OtherWorkstation(const OtherWorkstation&) = delete;
  OtherWorkstation& operator=(const OtherWorkstation&) = delete;
  // "read 4" once the user is read under the lock.
  const std::string& answer() const { return answer_; }
  // "J" at that workstation; "released" once it has run.
  std::string Release();

 private:
  std::string Line();
  int pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string answer_;
};

}  // namespace qv::register_test
