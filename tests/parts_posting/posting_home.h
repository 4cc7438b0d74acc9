// A throw-away workstation for one parts-posting test: the shared tree with
// the data tree of the data root "C:" (C:\QV\PRG, TMP, DTA, RAZ), today fixed
// at 15 March 2024 10:30:00; QVMAN08 with its screen definition and the
// payables stand-in QVMAN18 in C:\QV\PRG. A run loads QVMAN08 through the
// loader with a user and a value factor and answers its screens from a
// dialog script, with a transcript.
//
// The fleet laid out by PutFleet: vehicle ABC1234 (fleet 1234, "ONIBUS
// URBANO", garage 2, rate 10.0, tolerance 10 %, typed reading, at 10000.0,
// last posting 01032024, diesel S10, TAB01 code 005, 333 at 1234.5); the
// fuel DIESEL-S10 (kind 1, tank control, average cost 5.0000, last entry
// price 5.5000, 1000 in stock, 600 of them in garage 2, ledger day 1 March
// with 600 in garage 2) with its tank day of 15 March (readings 100000 and
// 100200); the part FILTRO-1 (similar group FILTROS, applicability kind 1
// with code 005, cost 20.0000, last price 22.0000, 10 in garage 2); three
// open operations: 000100 twice (shares 500 and 300) and 000200 (200), with
// their accounts, and MN000100.DTA holding line 0001 of 15 March; the
// previous fuelling of DIESEL-S10 on 10 March at 9600.0.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/front_end.h"
#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qvman08::testing {

inline constexpr char kToday[] = "20240315";
inline constexpr char kFactorOne[] = "0000010000";
inline constexpr char kVehicleFile[] = "C:\\QV\\DTA\\QVMAN01.DTA";
inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kPostingFile[] = "C:\\QV\\DTA\\QVMAN05.DTA";
inline constexpr char kAccountFile[] = "C:\\QV\\DTA\\QVMAN09.DTA";
inline constexpr char kOperationFile[] = "C:\\QV\\DTA\\QVMAN10.DTA";
inline constexpr char kTotalsFile[] = "C:\\QV\\DTA\\QVMAN23.DTA";
inline constexpr char kTankFile[] = "C:\\QV\\DTA\\QVMAN24.DTA";
inline constexpr char kLedgerDiesel[] = "C:\\QV\\RAZ\\DIESEL-S10.DTA";

std::string Pad(std::string_view s, std::size_t n);

// Records of the starting fleet (see above), to change in a test.
std::string Vehicle();
std::string Diesel();
std::string Filter();
std::string TankDay();
std::string DieselLedgerDay();
std::string Operation(std::string_view plate, std::string_view code, std::string_view start,
                      std::string_view end, int share);
std::string Account(std::string_view code, std::string_view description);
std::string Movement(std::string_view date, int entry, long long cents);
std::string PreviousFuelling();

class PostingHome : public qv::testing::TempWorkstation {
 public:
  PostingHome();

  // Lays out the fleet above.
  void PutFleet() const;
  // Replaces the file at `path` by one holding exactly these records.
  void Put(const qv::rf::FileDescriptor& d, std::string_view path,
           const std::vector<std::string>& records) const;
  std::vector<std::string> Records(const qv::rf::FileDescriptor& d, std::string_view path) const;

  // Every file of the data tree with its bytes as the record-file handler
  // reads it (indexed files record by record), for byte-for-byte compares.
  std::string Snapshot() const;

  int Run(const std::string& script, const std::string& user = "JOAO",
          const std::string& factor = kFactorOne);
  // The same, `watch` called at every form call before the script answers it.
  int RunWatching(const std::string& script,
                  const std::function<void(qv::forms::FormCall&)>& watch);
  std::vector<std::string> Failures() const;
  std::vector<std::string> Messages() const;  // MENSAGEM texts, in order
  std::vector<std::string> PayableLines() const;
};

// The steps of a confirmed own-stock posting of `code` for ABC1234, from the
// first screen to the item stage after the run: quantity, reading (typed);
// `at_entry` adds commands to "ROTINA3B" (value, date, slots), `at_garage`
// to "HAB-MODELO".
std::string OwnStockScript(std::string_view code, std::string_view quantity,
                           std::string_view reading, bool tank_screen = false,
                           std::string_view at_entry = "", std::string_view at_garage = "");

}  // namespace qvman08::testing
