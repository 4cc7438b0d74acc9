/*
 * Makes the fixed-width records of a small fleet, files them in a temporary workstation, runs
 * QVMAN08 on them and reads back what it left. The constructor fixes the clock and installs the
 * programs; a test then lays out records with PutFleet or Put, plays a script with Run or
 * RunWatching, and looks at the outcome through Records, Snapshot, the transcript or the payables
 * log. The record makers return plain strings, so a test can change a field before filing them.
 * Field widths hold all of this together: a value of the wrong length shifts whatever follows it.
 */
#include "tests/parts_posting/posting_home.h"

#include <cstring>
#include <filesystem>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/front_end_registry.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/text_files.h"

namespace qvman08::testing {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
namespace it = qv::records::item;
using qv::testing::Digits;

// Also cuts: a text longer than n loses its end, so the fields after it in a record stay in place.
std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

namespace {

// Overwrites as many bytes as v has, so v must be given at the full width of its field; a shorter
// one leaves old bytes behind it.
void Put(std::string& r, int at, std::string_view v) { r.replace(at, v.size(), v); }

}  // namespace

std::string Vehicle() {
  std::string v(rec::kVehicleRecordLength, ' ');
  // The defaults go in first; the fields set below would be lost if this came after them.
  rec::InitNewVehicle(v.data());
  Put(v, vh::kPlate.offset, Pad("ABC1234", 9));
  Put(v, vh::kFleetNumber.offset, Pad("1234", 9));
  Put(v, vh::kDescription.offset, Pad("ONIBUS URBANO", 20));
  Put(v, vh::kMechanicsCode.offset, "005");
  Put(v, vh::kGarage.offset, "2");
  Put(v, vh::kConsumptionRate.offset, "0100");
  Put(v, vh::kConsumptionTolerance.offset, "10");
  Put(v, vh::kKmhOffset.offset, "012345");
  Put(v, vh::kMeterMode.offset, "0");
  // This date is written day first, unlike the postings and ledger days, which start with the
  // year.
  Put(v, vh::kCurrentReadingDate.offset, "01032024");
  // Readings have one implied decimal: 100000 is 10000.0.
  Put(v, vh::kCurrentReading.offset, Digits(100000, 8));
  Put(v, vh::kFuelDieselS10.offset, "1");
  return v;
}

std::string Diesel() {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  Put(r, it::kItemCode.offset, Pad("DIESEL-S10", 20));
  Put(r, it::kDescription.offset, Pad("OLEO DIESEL S10", 50));
  Put(r, it::kApplicabilityKind.offset, "4");
  Put(r, it::kFuelKind.offset, "1");
  // Costs and stocks have four implied decimals: 50000 is 5.0000, and a stock of 10000000 is 1000
  // units. Garage 2 holds only 600 of them, so the total and the garage figure can be told apart.
  Put(r, it::kAverageCost.offset, Digits(50000, 10));
  Put(r, it::kLastEntryPrice.offset, Digits(55000, 10));
  Put(r, it::kTotalStock.offset, Digits(10000000, 10));
  Put(r, rec::ItemGarageField(2, it::kGarageStock), Digits(6000000, 10));
  Put(r, it::kTankFlag.offset, "1");
  return r;
}

std::string Filter() {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  Put(r, it::kItemCode.offset, Pad("FILTRO-1", 20));
  Put(r, it::kSimilarCode.offset, Pad("FILTROS", 10));
  Put(r, it::kDescription.offset, Pad("FILTRO DE OLEO", 50));
  Put(r, it::kApplicabilityKind.offset, "1");
  // The same code as the vehicle's kMechanicsCode in Vehicle.
  Put(r, rec::ItemApplicabilityOffset(3), "005");
  Put(r, it::kAverageCost.offset, Digits(200000, 10));
  Put(r, it::kLastEntryPrice.offset, Digits(220000, 10));
  Put(r, it::kTotalStock.offset, Digits(100000, 10));
  Put(r, rec::ItemGarageField(2, it::kGarageStock), Digits(100000, 10));
  Put(r, it::kTankFlag.offset, "0");
  return r;
}

// Put together in field order with no initialiser, so each width counts: item (20), garage (1),
// date (8), then two readings of 12 digits.
std::string TankDay() {
  return Pad("DIESEL-S10", 20) + "2" + "20240315" + Digits(100000, 12) + Digits(100200, 12) +
         Digits(0, 8) + "0012";
}

std::string DieselLedgerDay() {
  // Filled with '0' rather than blanks, so the figures not set here are zeros. The balance repeats
  // the garage 2 stock of Diesel, and the two should change together.
  std::string day(rec::kItemLedgerRecordLength, '0');
  Put(day, 0, "20240301");
  Put(day, rec::LedgerGarageField(2, rec::ledger::kFinalBalance), Digits(6000000, 10));
  return day;
}

// The code and both dates are copied unpadded and must come at full width. An end of "00000000"
// leaves the operation open.
std::string Operation(std::string_view plate, std::string_view code, std::string_view start,
                      std::string_view end, int share) {
  return Pad(plate, 9) + std::string(code) + std::string(start) + std::string(end) + "080" +
         Digits(share, 4) + Pad("", 30);
}

// The code must be six characters, since the account is read back from the first six bytes of the
// record.
std::string Account(std::string_view code, std::string_view description) {
  return std::string(code) + Pad(description, 30) + "000000" + Pad("", 20);
}

std::string Movement(std::string_view date, int entry, long long cents) {
  return std::string(date) + Digits(entry, 4) + Digits(cents, 11) + "C" + Pad("MANUAL", 30) +
         Pad("ENTRADA", 30) + "000000" + "0";
}

// Starts as all zeros, then blanks the 60 text bytes from 182 up to the name at 242. The date of
// 10 March sorts it before a posting of today for the same plate and item.
std::string PreviousFuelling() {
  std::string p(rec::kPostingRecordLength, '0');
  Put(p, 0, Pad("ABC1234", 9) + Pad("DIESEL-S10", 20) + "20240310" + "01");
  Put(p, 39, "01");
  Put(p, 41, "2");
  Put(p, 43, Digits(96000, 8));
  Put(p, 70, Digits(400000, 10));
  Put(p, 182, Pad("", 60));
  Put(p, 242, Pad("JOAO", 10));
  return p;
}

PostingHome::PostingHome()
    : TempWorkstation("posting", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/RAZ"}) {
  // With the clock fixed, stamps can be compared as literal text: a payables line starts with
  // "20240315 103000".
  FixClock(kToday, "103000");
  Install("QVMAN08.so");
  Install("QVMAN08.qvf");
  Install("QVMAN18.so");
}

void PostingHome::Put(const qv::rf::FileDescriptor& d, std::string_view path,
                      const std::vector<std::string>& records) const {
  // The file holds exactly these records afterwards.
  qv::testing::ReplaceRecords(d, path, records);
}

std::vector<std::string> PostingHome::Records(const qv::rf::FileDescriptor& d,
                                              std::string_view path) const {
  return qv::testing::ReadRecords(d, path);
}

void PostingHome::PutFleet() const {
  Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle()});
  Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), Filter()});
  Put(rec::TankReadingDescriptor(), kTankFile, {TankDay()});
  Put(rec::ItemLedgerDescriptor(), kLedgerDiesel, {DieselLedgerDay()});
  // The shares add up to 1000. Account 000100 appears twice and holds 800 of them, against 200 for
  // 000200.
  Put(rec::VehicleOperationDescriptor(), kOperationFile,
      {Operation("ABC1234", "000100", "20240101", "00000000", 500),
       Operation("ABC1234", "000100", "20240201", "00000000", 300),
       Operation("ABC1234", "000200", "20240301", "00000000", 200)});
  Put(rec::OperationAccountDescriptor(), kAccountFile,
      {Account("000100", "LINHA 100 CENTRO BAIRRO"), Account("000200", "FRETAMENTO ESCOLAR")});
  Put(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA",
      {Movement("20240315", 1, 1000)});
  Put(rec::PostingFileDescriptor(), kPostingFile, {PreviousFuelling()});
}

std::string PostingHome::Snapshot() const {
  std::string out;
  for (const std::string& f : Files()) {
    // The length is tested first because size() - 4 would wrap round for a shorter name.
    if (f.size() < 4 || f.substr(f.size() - 4) != ".DTA") continue;
    const std::string name = f.substr(f.rfind('/') + 1);
    qv::rf::FileDescriptor d;
    // The folder is tested before the names: ledgers are named after item codes, and a code
    // starting with MN would otherwise be read as account movements.
    if (f.find("/RAZ/") != std::string::npos) d = rec::ItemLedgerDescriptor();
    else if (name.rfind("MN", 0) == 0) d = rec::AccountMovementDescriptor();
    else if (name == "QVMAN01.DTA") d = rec::VehicleFileDescriptor();
    else if (name == "QVMAN02.DTA") d = rec::ItemFileDescriptor();
    else if (name == "QVMAN05.DTA") d = rec::PostingFileDescriptor();
    else if (name == "QVMAN09.DTA") d = rec::OperationAccountDescriptor();
    else if (name == "QVMAN10.DTA") d = rec::VehicleOperationDescriptor();
    else if (name == "QVMAN23.DTA") d = rec::MonthlyTotalsDescriptor();
    else if (name == "QVMAN24.DTA") d = rec::TankReadingDescriptor();
    else continue;
    // The heading keeps equal records in different files apart and shows a file that has no
    // records.
    out += "== " + f + "\n";
    for (const std::string& r : Records(d, Host(f).string())) out += r + "\n";
  }
  return out;
}

namespace {

// QVMAN08 through the loader with the user and the value factor.
int CallQvman08(const std::string& user, const std::string& factor) {
  // The loader gets pointers to writable bytes, so the items are local copies that live until the
  // call returns. The user is padded to 10; the factor is not, so callers must pass all 10 digits.
  std::string u = Pad(user, 10);
  std::string f = factor;
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN08", {{u.data(), 10}, {f.data(), 10}});
}

}  // namespace

int PostingHome::Run(const std::string& script, const std::string& user,
                     const std::string& factor) {
  UseScript(script);
  return CallQvman08(user, factor);
}

int PostingHome::RunWatching(const std::string& script,
                             const std::function<void(qv::forms::FormCall&)>& watch) {
  UseScript(script);
  qv::forms::UseWatchedScript(watch);
  const int rc = CallQvman08("JOAO", kFactorOne);
  // Takes the watching front end out, so no later form call reaches `watch` once the test's own
  // variables are gone.
  qv::forms::SetFrontEnd(nullptr);
  return rc;
}

std::vector<std::string> PostingHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> PostingHome::Messages() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMAN08 MENSAGEM ", 0) != 0) continue;
    const std::size_t at = line.find("message=\"");
    if (at == std::string::npos) continue;
    // The opening message=" is 9 characters long; the text runs from there to the next quote.
    const std::size_t from = at + 9;
    out.push_back(line.substr(from, line.find('"', from) - from));
  }
  return out;
}

std::vector<std::string> PostingHome::PayableLines() const {
  // The log is the one QVMAN18 writes, a line per call; carriage returns are dropped so that tests
  // compare bare text.
  return qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMAN18.LOG"));
}

std::string OwnStockScript(std::string_view code, std::string_view quantity,
                           std::string_view reading, bool tank_screen, std::string_view at_entry,
                           std::string_view at_garage) {
  // The extra commands go between a screen's "expect" and its "action", so each must be a whole
  // line ending in a newline.
  std::string s =
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\n"
      "expect HAB-MODELO\n" + std::string(at_garage) + "  action 0\n"
      "expect ROTINA2\n  set CODIGO " + std::string(code) + "\n  action 0\n";
  // Only the fuel passes through ROTINA3A, and it ends on ROTINA9 where a part ends on ROTINA8.
  // The choice rests on this one code, so another fuel would get the steps of a part.
  if (code == "DIESEL-S10") s += "expect ROTINA3A\n  action 0\n";
  s += tank_screen ? "expect ROTINA4A\n  action T\n" : "expect ROTINA4A\n  action 0\n";
  if (tank_screen) {
    // The final reading typed is 100 above the 100200 that TankDay holds.
    s += "expect INI-TELA\n  set TANQUE_DATA 15032024\n  action 0\n"
         "expect MEI-TELA\n  set TANQUE_FINAL 100300\n  action 0\n";
  }
  // The commands of `at_entry` come after the quantity and before the screen is sent.
  s += "expect ROTINA3B\n  set QUANTIDADE " + std::string(quantity) + "\n" +
       std::string(at_entry) + "  action 0\n"
       "expect ROTINA4\n  action 0\n"
       "expect ROTINA5\n  action 0\n"
       "expect ROTINA6\n  set LEITURA " + std::string(reading) + "\n  action 0\n";
  s += code == "DIESEL-S10" ? "expect ROTINA9\n  action 0\n" : "expect ROTINA8\n  action 0\n";
  s += "expect INCLUIR\n  action 0\n";
  return s;
}

}  // namespace qvman08::testing
