// A throw-away workstation for the stock adjustment tests: the shared tree
// with the data tree of the data root "C:" (C:\QV\PRG, TMP, DTA, RAZ), today
// fixed at 15 March 2024 10:30:00; QVMAN06 and QVMAN07 with their screen
// definitions, the stock-movement log QVMANPU and the payables stand-in
// QVMAN18 in C:\QV\PRG; the parts per service QVMAN33 with its definition,
// the audit log QVMANAU and the print program QVIMP; the routine register
// QVMAN04 with its definition.
//
// The items laid out by PutItems: P-100 "PASTILHA DE FREIO", 3,0000 in
// stock, all in garage 2 (entered 3), average and latest cost 10,0000 (the
// value-factor costs too), the latest entry of 1 March 2024 into garage 2 of
// 3,0000, the values before it (average 9,0000, stock 0, cost 9,0000, factor
// costs 9,0000), the newest supplier "AUTOPECAS SUL" 5133334444; and its
// ledger day of 1 March with 3,0000 entered in garage 2. FILTRO-1 "FILTRO DE
// OLEO", no stock, no entry, no ledger.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/front_end.h"
#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace stock::testing {

inline constexpr char kToday[] = "20240315";
inline constexpr char kFactorOne[] = "0000010000";
inline constexpr char kItemFile[] = "C:\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kLedgerPad[] = "C:\\QV\\RAZ\\P-100.DTA";

std::string Pad(std::string_view s, std::size_t n);

using qv::testing::PageScript;  // the worked script of a program's docs page

std::string Pastilha();
std::string Filtro();
std::string PastilhaLedgerDay();

class StockHome : public qv::testing::TempWorkstation {
 public:
  StockHome();

  void PutItems() const;
  void Put(const qv::rf::FileDescriptor& d, std::string_view path,
           const std::vector<std::string>& records) const;
  std::vector<std::string> Records(const qv::rf::FileDescriptor& d, std::string_view path) const;
  std::vector<std::string> Items() const;
  std::vector<std::string> Ledger(std::string_view path = kLedgerPad) const;

  // Every file below the root with its bytes as the handler reads it
  // (indexed files record by record), for "changes no file" checks.
  std::string Snapshot() const;

  // Loads `program` ("QVMAN06" with the user and the factor, "QVMAN07" and
  // "QVMAN04" with the user) and answers its screens from the script.
  int Run(const std::string& program, const std::string& script, const std::string& user = "JOAO",
          const std::string& factor = kFactorOne);
  // From now on every run calls `watch` at each form call, before the script
  // answers it.
  void WatchCalls(std::function<void(qv::forms::FormCall&)> watch) { watch_ = std::move(watch); }
  // Loads QVMAN33 with the user and the service code.
  int RunParts(const std::string& script, const std::string& service,
               const std::string& user = "JOAO");
  std::vector<std::string> Failures() const;
  std::vector<std::string> Messages(std::string_view program) const;  // MENSAGEM texts
  // The lines of the stock-movement log and of the payables log, without
  // their CRLF.
  std::vector<std::string> StockLogLines() const;
  std::vector<std::string> PayableLines() const;
  std::vector<std::string> AuditLines() const;
  // The spool copies the print program kept, in order.
  std::vector<std::string> PrintedSpools() const;

 private:
  // The script named by UseScript, watched when a watch is set.
  void Answer(const std::string& script);
  std::function<void(qv::forms::FormCall&)> watch_;
};

// Whether P-100's stock, its garage 2's stock and its ledger days agree, for
// the tests that kill an entry or a reversal at random points: the stock is
// what the ledger days entered into garage 2 less what they reversed, and all
// of it is in garage 2. Every disagreement, in words.
std::vector<std::string> StockAgainstLedger(const StockHome& home);

// Another process that reads one record with lock and holds it until it is
// destroyed.
class Holder {
 public:
  Holder(const qv::rf::FileDescriptor& d, const std::string& path, const std::string& key);
  ~Holder();
  bool locked() const { return locked_; }

 private:
  int pid_ = -1;
  int control_ = -1;
  bool locked_ = false;
};

}  // namespace stock::testing
