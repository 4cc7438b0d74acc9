/*
 * Builds fixed-width item and ledger records, lays them into a temporary workstation, runs the
 * stock programs there and reads back what they left. Records are made by overwriting fields of a
 * preset buffer, and the checks cut the same offsets out again. A run passes through Answer, which
 * sets the script and then any watch, before CallProgram loads the program. Holder stands apart:
 * it forks a child that keeps one record locked meanwhile.
 */
#include "tests/stock/stock_home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "platform/forms/front_end_registry.h"
#include "platform/loader/loader.h"
#include "platform/sys/paths.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/text_files.h"

namespace stock::testing {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;

// Gives exactly n characters: a short text gets spaces on the right, a longer one is cut.
std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}


namespace {
// Replaces as many bytes as v holds, so the record keeps its length as long as the value ends
// inside it.
void Put(std::string& r, int at, std::string_view v) { r.replace(at, v.size(), v); }
}  // namespace

// Amounts have four implied decimals, so 30000 is 3,0000. Total stock, garage 2's stock and the
// ledger day's entries must stay equal, or StockAgainstLedger reports a disagreement before any
// program has run.
std::string Pastilha() {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  Put(r, it::kItemCode.offset, Pad("P-100", 20));
  Put(r, it::kDescription.offset, Pad("PASTILHA DE FREIO", 50));
  Put(r, it::kFirstEntryDate.offset, "20240101");
  Put(r, it::kLastEntryDate.offset, "20240301");
  Put(r, it::kAverageCost.offset, Digits(100000, 10));
  Put(r, it::kPreviousAverageCost.offset, Digits(90000, 10));
  Put(r, it::kTotalStock.offset, Digits(30000, 10));
  Put(r, it::kLastEntryPrice.offset, Digits(100000, 10));
  Put(r, it::kPreviousEntryPrice.offset, Digits(90000, 10));
  Put(r, it::kLastEntryQuantity.offset, Digits(30000, 10));
  Put(r, it::kLastEntryGarage.offset, "2");
  Put(r, rec::ItemGarageField(2, it::kEnteredQuantity), Digits(30000, 10));
  Put(r, rec::ItemGarageField(2, it::kGarageStock), Digits(30000, 10));
  Put(r, it::kIndexedAverageCost.offset, Digits(100000, 10));
  Put(r, it::kPreviousIndexedAverageCost.offset, Digits(90000, 10));
  Put(r, it::kIndexedLastEntryPrice.offset, Digits(100000, 10));
  Put(r, it::kPreviousIndexedEntryPrice.offset, Digits(90000, 10));
  // The supplier entry written is 45 bytes, 30 of name and 15 of phone, so 90 skips two such
  // entries and fills the third.
  Put(r, it::kRecentSuppliers.offset + 90, Pad("AUTOPECAS SUL", 30) + Pad("5133334444", 15));
  return r;
}

std::string Filtro() {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  Put(r, it::kItemCode.offset, Pad("FILTRO-1", 20));
  Put(r, it::kDescription.offset, Pad("FILTRO DE OLEO", 50));
  return r;
}

std::string PastilhaLedgerDay() {
  // Zeros, not spaces, because StockAgainstLedger passes fields left unset here, such as the
  // reversals, to std::stoll, which throws on blanks.
  std::string day(rec::kItemLedgerRecordLength, '0');
  Put(day, 0, "20240301");
  Put(day, rec::LedgerGarageField(2, rec::ledger::kEntries), Digits(30000, 10));
  Put(day, rec::LedgerGarageField(2, rec::ledger::kFinalBalance), Digits(30000, 10));
  Put(day, rec::ledger::kEntryUnitValue, Digits(100000, 10));
  return day;
}

std::vector<std::string> StockAgainstLedger(const StockHome& home) {
  // P-100 is expected second, after FILTRO-1, although PutItems lists it first; an item that reads
  // back ahead of it would shift the index.
  const std::string pad = home.Items()[1];
  const long long stock = std::stoll(pad.substr(it::kTotalStock.offset, 10));
  const long long garage = std::stoll(pad.substr(rec::ItemGarageField(2, it::kGarageStock), 10));
  long long entered = 0;
  for (const std::string& day : home.Ledger()) {
    entered += std::stoll(day.substr(rec::LedgerGarageField(2, rec::ledger::kEntries), 10));
    entered -= std::stoll(day.substr(rec::LedgerGarageField(2, rec::ledger::kEntryReversals), 10));
  }
  std::vector<std::string> out;
  if (stock != entered) {
    out.push_back("stock " + std::to_string(stock) + ", ledger " + std::to_string(entered));
  }
  // Compared with the item's total, not the ledger, so either line can appear without the other.
  if (garage != stock) out.push_back("garage 2 " + std::to_string(garage));
  return out;
}

StockHome::StockHome()
    : TempWorkstation("stock", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/RAZ"}) {
  FixClock(kToday, "103000");
  for (const char* f : {"QVMAN06.so", "QVMAN06.qvf", "QVMAN07.so", "QVMAN07.qvf", "QVMANPU.so",
                        "QVMAN18.so", "QVMAN33.so", "QVMAN33.qvf", "QVMANAU.so", "QVIMP.so", "QVMAN04.so", "QVMAN04.qvf"}) {
    // A program that was not built is skipped without an error.
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / f)) Install(f);
  }
}

void StockHome::Put(const qv::rf::FileDescriptor& d, std::string_view path,
                    const std::vector<std::string>& records) const {
  // The file holds exactly these records afterwards.
  qv::testing::ReplaceRecords(d, path, records);
}

std::vector<std::string> StockHome::Records(const qv::rf::FileDescriptor& d,
                                            std::string_view path) const {
  return qv::testing::ReadRecords(d, path);
}

std::vector<std::string> StockHome::Items() const {
  return Records(rec::ItemFileDescriptor(), kItemFile);
}

std::vector<std::string> StockHome::Ledger(std::string_view path) const {
  return Records(rec::ItemLedgerDescriptor(), path);
}

void StockHome::PutItems() const {
  Put(rec::ItemFileDescriptor(), kItemFile, {Pastilha(), Filtro()});
  Put(rec::ItemLedgerDescriptor(), kLedgerPad, {PastilhaLedgerDay()});
}

std::string StockHome::Snapshot() const {
  std::string out;
  for (const std::string& f : Files()) {
    // Leaves out the test's own script and transcript, the installed programs, and side and lock
    // files that may change though no record does.
    if (f.find("transcript") != std::string::npos || f.find("script.txt") != std::string::npos ||
        f.find("/PRG/") != std::string::npos || f.find("-wal") != std::string::npos ||
        f.find("-shm") != std::string::npos || f.find(".lck") != std::string::npos) {
      continue;
    }
    out += "== " + f + "\n";
    // The folder picks the layout: a .DTA under RAZ is read as ledger, any other as items. The
    // length check keeps size() - 4 from wrapping round on short names.
    if (f.size() > 4 && f.substr(f.size() - 4) == ".DTA") {
      const qv::rf::FileDescriptor d = f.find("/RAZ/") != std::string::npos
                                           ? rec::ItemLedgerDescriptor()
                                           : rec::ItemFileDescriptor();
      for (const std::string& r : Records(d, Host(f).string())) out += r + "\n";
    } else {
      out += Read(f) + "\n";
    }
  }
  return out;
}

// The script must be named first, because the watched front end takes its script from the settings
// when it is constructed.
void StockHome::Answer(const std::string& script) {
  UseScript(script);
  if (watch_) qv::forms::UseWatchedScript(watch_);
}

// The program gets pointers into local buffers that last until the call returns. The user is
// padded to 10 but the factor is not, so callers must give ten characters, as in kFactorOne.
int StockHome::Run(const std::string& program, const std::string& script,
                   const std::string& user, const std::string& factor) {
  Answer(script);
  std::string u = Pad(user, 10);
  std::string f = factor;
  const std::string path = "C:\\QV\\PRG\\" + program;
  const int rc = program == "QVMAN06"
                     ? qv::loader::CallProgram(path, {{u.data(), 10}, {f.data(), 10}})
                     : qv::loader::CallProgram(path, {{u.data(), 10}});
  if (watch_) qv::forms::SetFrontEnd(nullptr);
  return rc;
}

int StockHome::RunParts(const std::string& script, const std::string& service,
                        const std::string& user) {
  Answer(script);
  std::string u = Pad(user, 10);
  std::string s = Pad(service, 20);
  const int rc =
      qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN33", {{u.data(), 10}, {s.data(), 20}});
  if (watch_) qv::forms::SetFrontEnd(nullptr);
  return rc;
}

std::vector<std::string> StockHome::AuditLines() const {
  return qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMANAU.LOG"));
}

std::vector<std::string> StockHome::PrintedSpools() const {
  std::vector<std::string> out;
  for (const std::string& f : Files()) {
    if (f.find("IMPRESSOS/QVIMP-") != std::string::npos) out.push_back(Read(f));
  }
  return out;
}

std::vector<std::string> StockHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> StockHome::Messages(std::string_view program) const {
  std::vector<std::string> out;
  const std::string head = std::string(program) + " MENSAGEM ";
  for (const std::string& line : Transcript()) {
    if (line.rfind(head, 0) != 0) continue;
    const std::size_t at = line.find("message=\"");
    if (at == std::string::npos) continue;
    // Steps over the 9 characters of message=" to the text. In QVMAN06 MENSAGEM message="OK" the
    // match is at 17, the text starts at 26 and the closing quote at 28 leaves 2 characters.
    const std::size_t from = at + 9;
    out.push_back(line.substr(from, line.find('"', from) - from));
  }
  return out;
}

std::vector<std::string> StockHome::StockLogLines() const {
  return qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMANPU.LOG"));
}

std::vector<std::string> StockHome::PayableLines() const {
  return qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMAN18.LOG"));
}

// The ready pipe brings back the child's one-byte answer, so the constructor waits until the lock
// is won or refused. The control pipe carries no data; its closing tells the child to let go.
Holder::Holder(const qv::rf::FileDescriptor& d, const std::string& path, const std::string& key) {
  int ready[2], control[2];
  if (pipe(ready) != 0 || pipe(control) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The child must drop its own copy of the write end, or its read loop would never see end of
    // file.
    close(control[1]);
    qv::rf::RecordFile f(d);
    f.set_path(path);
    f.Open(qv::rf::OpenMode::kUpdate);
    std::string record = key;
    record.resize(d.record_length, ' ');
    f.SetRecord(record);
    const char answer = f.ReadKey(true).ok() ? 'L' : 'E';
    (void)!write(ready[1], &answer, 1);
    char c;
    while (read(control[0], &c, 1) > 0) {
    }
    f.Close();
    // Leaves without running destructors or exit handlers on the child's copies of the test's
    // objects.
    _exit(0);
  }
  // With this copy closed, a child that dies before answering gives end of file, and locked_ stays
  // false.
  close(ready[1]);
  close(control[0]);
  control_ = control[1];
  char answer = 0;
  (void)!read(ready[0], &answer, 1);
  close(ready[0]);
  locked_ = answer == 'L';
}

// Closing control_ ends the child's read loop, so it must come before the wait; the wait then
// holds the test until the child is gone.
Holder::~Holder() {
  if (pid_ <= 0) return;
  close(control_);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace stock::testing
