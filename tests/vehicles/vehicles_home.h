// A throw-away workstation for one vehicle-register test: the shared tree
// with the data tree of the data root "C:" (C:\QV\PRG, C:\QV\TMP, C:\QV\DTA),
// every QV_ setting put aside, today fixed at 10 February 2024 10:30:00, the
// forms run-time reset; QVMAN01 with its screen definition and the audit log
// QVMANAU in C:\QV\PRG. A run loads QVMAN01 through the loader with a user and
// a value factor and answers its screens from a dialog script, with a
// transcript. File errors that would end the process are recorded instead.
// Everything goes at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qvman01::testing {

inline constexpr char kToday[] = "20240210";
inline constexpr char kVehicleFile[] = "C:\\QV\\DTA\\QVMAN01.DTA";
inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kPostingFile[] = "C:\\QV\\DTA\\QVMAN05.DTA";
inline constexpr char kFactorOne[] = "0000010000";

class VehiclesHome : public qv::testing::TempWorkstation {
 public:
  VehiclesHome();
  ~VehiclesHome();

  // Copies a file of the test build folder into C:\QV\PRG.
  void InstallTestProgram(const std::string& name) const;

  // Runs QVMAN01 from the script with the user (blank-filled to 10) and the
  // value factor; returns its return code. A failed expectation fails the
  // call (error 10) and shows in Failures().
  int Run(const std::string& script, const std::string& user = "ADMIN",
          const std::string& factor = kFactorOne);

  std::vector<std::string> Failures() const;
  // The procedures QVMAN01 called, in order.
  std::vector<std::string> Procedures() const;
  // The messages shown through "MENSAGEM", in order.
  std::vector<std::string> Messages() const;
  // The lines of the audit log, without their CRLF.
  std::vector<std::string> AuditLog() const;
  // Lines the sub-module stand-ins recorded.
  std::vector<std::string> SubmoduleCalls() const;
  // File errors reported for files without a status item.
  const std::vector<std::string>& FileErrors() const;

  void PutVehicles(const std::vector<std::string>& records) const;
  std::vector<std::string> Vehicles() const;
  void PutItems(const std::vector<std::string>& records) const;
  void PutPostings(const std::vector<std::string>& records) const;
  // Makes the vehicle file an empty indexed file of another record length
  // and keys, which the register's open refuses; false when it cannot.
  bool PutVehicleFileOfAnotherShape() const;
  // Writes C:\QV\DTA\TABnn.INI from UTF-8 lines (stored in Windows-1252, CRLF).
  void PutTable(int n, const std::vector<std::string>& lines) const;
  void PutAllTables() const;  // five small tables
};

// A 542-byte empty vehicle with plate, fleet number and description (UTF-8).
std::string NewVehicle(std::string_view plate, std::string_view fleet,
                       std::string_view description);
// Sets a field of a record: characters as given (UTF-8 converted), cut or
// blank-filled to the width.
void Put(std::string& rec, int offset, int width, std::string_view utf8);
// A 655-byte item with its code and fuel flag.
std::string NewItem(std::string_view code, char fuel_flag);
// A 252-byte part/supply posting (type "1") or service ("2").
std::string NewPosting(std::string_view plate, std::string_view item, std::string_view yyyymmdd,
                       std::string_view sequence, char type, long long reading_tenths,
                       long long quantity_ten_thousandths);
using qv::testing::Digits;
// Windows-1252 bytes of a UTF-8 text.
std::string W(std::string_view utf8);

}  // namespace qvman01::testing

namespace qvman01::testing {

// Another process that holds one vehicle locked until it is destroyed.
class LockHolder {
 public:
  explicit LockHolder(const std::string& plate);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  // "locked" once the lock is held, else the status the holder got.
  const std::string& answer() const { return answer_; }

 private:
  int pid_ = -1;
  int to_child_ = -1;
  std::string answer_;
};

}  // namespace qvman01::testing
