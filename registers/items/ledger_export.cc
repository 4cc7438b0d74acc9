// Action "M": EXPORTA-RAZAO, one garage's ledger days of the item on the
// form, from one date to another, with the tank readings of the same item,
// garage and day, into C:\QV\TMP\MOV.CSV; then the file goes to the viewer
// and the general screen follows.
//
// Lines: the item code, the description, the heading, then one 176-character
// line per ledger day (item_rules.h). A ledger that is not there, or has no
// day from the first date on, writes no file and says nothing; a ledger that
// cannot be opened or positioned, or whose read fails part-way, says why and
// hands nothing to the viewer. A tank file that cannot be opened, or a tank
// record that cannot be read, shows zeros. The export file has no status
// item: a failure on it ends the program through the error report.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/tank_reading_record.h"
#include "common/viewer/viewer.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "registers/items/register.h"

namespace qvman02 {
namespace {

namespace it = qv::records::item;
namespace tk = qv::records::tank;
using qv::rf::Status;

constexpr char kExportPath[] = "C:\\QV\\TMP\\MOV.CSV";
constexpr char kHeading[] =
    ";DATA;SALDO ANTERIOR;ENTRADAS;ESTORNO ENTRADAS;SAIDAS;ESTORNO SAIDAS;SALDO FINAL;"
    "VALOR ENTRADA;VALOR SAIDA;INICIAL TANQUE;FINAL TANQUE;REGUA;# ABASTECIMENTO;# LEITURA";

// DDMMYYYY to YYYYMMDD.
std::string KeyDate(const char* ddmmyyyy) {
  std::string d(ddmmyyyy + 4, 4);
  d.append(ddmmyyyy + 2, 2).append(ddmmyyyy, 2);
  return d;
}

}  // namespace

// What one export has chosen and met so far.
struct ItemRegister::LedgerExport {
  std::string from, to;  // YYYYMMDD
  char garage = '1';
  int block = 0;  // the garage's block in a ledger day
  bool tank_open = false;
  qv::sys::Wide previous_final = 0;
};

void ItemRegister::ExportLedger() {
  LedgerExport run;
  if (OpenLedgerDays(run)) WriteLedgerCsv(run);
  if (!failed()) General();
}

// The ledger's path from the item code, the period and the garage, then the
// ledger positioned on the first day of the period. False when there is
// nothing to write (said when it is a refusal or a failure).
bool ItemRegister::OpenLedgerDays(LedgerExport& run) {
  char path[kPathWidth];
  std::string why;
  if (!qv::ledger::BuildLedgerPath(s_.data_root,
                                   std::string_view(item() + it::kItemCode.offset, 20), path,
                                   &why)) {
    Message(why);
    return false;
  }
  if (qv::sys::FileExists(std::string_view(path, sizeof path)) != 0) return false;
  run.from = KeyDate(db() + kExportFromDate);
  run.to = KeyDate(db() + kExportToDate);
  if (run.from > run.to) {
    Message("Datas inválidas");
    return false;
  }
  const char garage = db()[kExportGarage];
  // Only "1" to "6" name a block; "0", anything above "6" and anything below
  // "0" (a blank) are refused alike.
  if (garage < '1' || garage > '6') {
    Message("Garagem inválida");
    return false;
  }
  run.garage = garage;
  run.block = qv::records::LedgerGarageOffset(garage - '0');

  qv::rf::RecordFile& ledger = s_.ledger;
  ledger.set_path(std::string_view(path, sizeof path));
  Status found = ledger.Open(qv::rf::OpenMode::kInput);
  run.tank_open = s_.tank_readings.Open(qv::rf::OpenMode::kInput).ok();
  if (found.ok()) {
    std::memset(ledger.record(), ' ', qv::records::kItemLedgerRecordLength);
    std::memcpy(ledger.record(), run.from.data(), 8);
    ledger.set_key_of_reference(0);
    found = ledger.Start(qv::rf::Relation::kNotLess);
  }
  if (found.ok()) return true;
  s_.tank_readings.Close();
  ledger.Close();
  if (found.error()) Message(qv::common::FileFailureText(found, qv::common::FileStep::kRead));
  return false;
}

void ItemRegister::WriteLedgerCsv(LedgerExport& run) {
  qv::rf::RecordFile& csv = s_.export_file;
  csv.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  WriteCsvLine(std::string(item() + it::kItemCode.offset, it::kItemCode.width));
  WriteCsvLine(std::string(item() + it::kDescription.offset, it::kDescription.width));
  WriteCsvLine(qv::sys::FromUtf8(kHeading));

  bool written = false;
  Status ended;
  for (;;) {
    ended = s_.ledger.ReadNext();
    if (!ended.ok()) break;
    const char* day = s_.ledger.record();
    if (std::string_view(day, 8) > run.to) break;
    const LedgerTank tank = ReadTank(run, std::string_view(day, 8));
    WriteCsvLine(LedgerDayLine(day, run.block, tank, &run.previous_final));
    written = true;
  }
  csv.Close();
  s_.tank_readings.Close();
  s_.ledger.Close();
  if (ended.error()) {
    // A pass cut short is no export: say why, and hand nothing over.
    Message(qv::common::FileFailureText(ended, qv::common::FileStep::kRead));
    return;
  }
  if (!written) return;
  qv::common::OpenExportInViewer(d_, kExportPath);
  s_.return_code = d_.return_code();
}

// The tank record of the item, the garage and the day. A day without one, or
// a tank file that cannot be read, shows zeros.
LedgerTank ItemRegister::ReadTank(const LedgerExport& run, std::string_view date) {
  LedgerTank t;
  if (!run.tank_open) return t;
  qv::rf::RecordFile& tank = s_.tank_readings;
  char* rec = tank.record();
  std::memcpy(rec + tk::kItemCode, item() + it::kItemCode.offset, tk::kItemCodeWidth);
  rec[tk::kGarage] = run.garage;
  std::memcpy(rec + tk::kReadingDate, date.data(), tk::kDateWidth);
  tank.set_key_of_reference(0);
  if (!tank.ReadKey(false).ok()) return t;
  t.initial = qv::sys::ReadDigits(rec + tk::kInitialReading, tk::kReadingWidth);
  t.final_reading = qv::sys::ReadDigits(rec + tk::kFinalReading, tk::kReadingWidth);
  t.output = qv::sys::ReadDigits(rec + tk::kOutputTotal, tk::kOutputWidth);
  t.dipstick = qv::sys::ReadDigits(rec + tk::kDipstickReading, tk::kDipstickWidth);
  return t;
}

void ItemRegister::WriteCsvLine(const std::string& bytes) {
  s_.export_file.SetRecord(bytes);
  s_.export_file.Write();
}

}  // namespace qvman02
