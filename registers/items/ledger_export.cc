// EXPORTA-RAZAO (action "M"): one garage's ledger days of the item on the
// form, from one date to another, with the tank readings of the same item,
// garage and day, into C:\QV\TMP\MOV.CSV; then the file goes to the viewer.
//
// Lines: the item code, the description, the heading, then one 176-character
// line of fifteen fixed columns per ledger day, each column followed by ";"
// and the line beginning with one (the empty first column).
#include <cstring>
#include <string>

#include "common/edited_numbers/edited_number.h"
#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/tank_reading_record.h"
#include "common/viewer/viewer.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "registers/items/item_register.h"

namespace qv::items {

namespace {

namespace item = records::item;
namespace lg = records::ledger;
namespace tk = records::tank;
using rf::Status;
using sys::Wide;

constexpr char kExportPath[] = "C:\\QV\\TMP\\MOV.CSV";
constexpr int kLineWidth = 176;
constexpr char kHeading[] =
    ";DATA;SALDO ANTERIOR;ENTRADAS;ESTORNO ENTRADAS;SAIDAS;ESTORNO SAIDAS;SALDO FINAL;"
    "VALOR ENTRADA;VALOR SAIDA;INICIAL TANQUE;FINAL TANQUE;REGUA;# ABASTECIMENTO;# LEITURA";

// DDMMYYYY to YYYYMMDD.
std::string KeyDate(const char* ddmmyyyy) {
  std::string d(ddmmyyyy + 4, 4);
  d.append(ddmmyyyy + 2, 2).append(ddmmyyyy, 2);
  return d;
}

// Signed values held in 8 digits, as the columns carry them.
Wide Held8(const Wide& v) {
  const Wide low = v.abs() % Wide::Pow10(8);
  return v.negative() ? -low : low;
}

// One day's tank values (zeros when the day has none).
struct Tank {
  Wide initial, final_reading, output, dipstick;
};

class Export {
 public:
  explicit Export(ItemRegisterState& s) : s_(s), image_(s.block + blk::kItemImage) {}

  void Run() {
    char path[100];
    std::string why;
    if (!ledger::BuildLedgerPath(s_.data_root,
                                 std::string_view(image_ + item::kItemCode.offset, 20), path,
                                 &why)) {
      if (!Message(s_, why)) return;
      return End();
    }
    if (sys::FileExists(std::string_view(path, sizeof path)) != 0) return End();
    from_ = KeyDate(s_.block + blk::kExportFromDate);
    to_ = KeyDate(s_.block + blk::kExportToDate);
    if (from_ > to_) {
      if (!Message(s_, "Datas inválidas")) return;
      return End();
    }
    const char garage = s_.block[blk::kExportGarage];
    // Only "1" to "6" name a block; "0", anything above "6" and anything
    // below "0" (a blank) are refused alike.
    if (garage < '1' || garage > '6') {
      if (!Message(s_, "Garagem inválida")) return;
      return End();
    }
    garage_ = garage;
    block_ = records::LedgerGarageOffset(garage - '0');

    s_.razao.set_path(std::string_view(path, sizeof path));
    Status found = s_.razao.Open(rf::OpenMode::kInput);
    tank_open_ = s_.tanque.Open(rf::OpenMode::kInput).ok();
    if (found.ok()) {
      std::memset(s_.razao.record(), ' ', records::kItemLedgerRecordLength);
      std::memcpy(s_.razao.record(), from_.data(), 8);
      s_.razao.set_key_of_reference(0);
      found = s_.razao.Start(rf::Relation::kNotLess);
    }
    if (!found.ok()) {
      // No day from the first date on: no file, nothing said. A ledger that
      // cannot be opened or positioned says why.
      CloseFiles();
      if (found.error() &&
          !Message(s_, common::FileFailureText(found, common::FileStep::kRead))) {
        return;
      }
      return End();
    }
    WriteCsv();
  }

 private:
  void WriteCsv() {
    rf::RecordFile& csv = s_.mov_csv;
    csv.Open(rf::OpenMode::kOutput, rf::LockMode::kAutomatic);
    WriteLine(std::string(image_ + item::kItemCode.offset, item::kItemCode.width));
    WriteLine(std::string(image_ + item::kDescription.offset, item::kDescription.width));
    WriteLine(sys::FromUtf8(kHeading));

    bool written = false;
    Status ended;
    for (;;) {
      ended = s_.razao.ReadNext();
      if (!ended.ok()) break;
      const char* day = s_.razao.record();
      if (std::string_view(day, 8) > to_) break;
      WriteLine(DayLine(day, ReadTank(std::string_view(day, 8))));
      written = true;
    }
    csv.Close();
    CloseFiles();
    if (ended.error()) {
      // A pass cut short is no export: say why, and hand nothing over.
      if (!Message(s_, common::FileFailureText(ended, common::FileStep::kRead))) return;
      return End();
    }
    if (written) {
      common::ViewerRequest request;
      request.file_path = kExportPath;
      const std::string saved = common::SavedAtMessage(kExportPath);
      request.message = saved;
      common::OpenInViewer(s_.dialog, request);
      s_.return_code = s_.dialog.return_code();
      if (s_.dialog.error_code() != 0) return;
    }
    End();
  }

  // The tank record of the item, the garage and the day. A day without one,
  // or a tank file that cannot be read, shows zeros.
  Tank ReadTank(std::string_view date) {
    Tank t;
    if (!tank_open_) return t;
    char* rec = s_.tanque.record();
    std::memcpy(rec + tk::kItemCode, image_ + item::kItemCode.offset, tk::kItemCodeWidth);
    rec[tk::kGarage] = garage_;
    std::memcpy(rec + tk::kReadingDate, date.data(), tk::kDateWidth);
    s_.tanque.set_key_of_reference(0);
    if (!s_.tanque.ReadKey(false).ok()) return t;
    t.initial = sys::ReadDigits(rec + tk::kInitialReading, tk::kReadingWidth);
    t.final_reading = sys::ReadDigits(rec + tk::kFinalReading, tk::kReadingWidth);
    t.output = sys::ReadDigits(rec + tk::kOutputTotal, tk::kOutputWidth);
    t.dipstick = sys::ReadDigits(rec + tk::kDipstickReading, tk::kDipstickWidth);
    return t;
  }

  std::string DayLine(const char* day, const Tank& t) {
    const Wide unaccounted = Held8(t.final_reading - t.initial - t.output);
    Wide gap = 0;
    if (!remembered_final_.zero() && remembered_final_ != t.initial) {
      gap = Held8(remembered_final_ - t.initial);
    }
    remembered_final_ = t.final_reading;

    auto quantity = [&](int at) {
      return edit::EditDigits(day + at, lg::kValueWidth, 4, edit::kQuantityMask);
    };
    std::string line = ";" + edit::EditDateSlashes(std::string_view(day, 8));
    for (int field : {lg::kOpeningBalance, lg::kEntries, lg::kEntryReversals, lg::kIssues,
                      lg::kIssueReversals, lg::kFinalBalance}) {
      line += ";" + quantity(block_ + field);
    }
    line += ";" + quantity(lg::kEntryUnitValue);
    line += ";" + quantity(lg::kIssueUnitValue);
    line += ";" + edit::EditNumber(t.initial, 0, edit::kReadingMask);
    line += ";" + edit::EditNumber(t.final_reading, 0, edit::kReadingMask);
    line += ";" + edit::EditNumber(t.dipstick, 0, edit::kDipstickMask);
    line += ";" + edit::EditNumber(unaccounted, 0, edit::kSignedCountMask);
    line += ";" + edit::EditNumber(gap, 0, edit::kSignedCountMask);
    line.resize(kLineWidth, ' ');
    return line;
  }

  void WriteLine(const std::string& bytes) {
    s_.mov_csv.SetRecord(bytes);
    s_.mov_csv.Write();
  }

  void CloseFiles() {
    s_.tanque.Close();
    s_.razao.Close();
  }

  void End() { ShowGeneral(s_, kStateStart); }

  ItemRegisterState& s_;
  const char* image_;
  std::string from_, to_;
  char garage_ = '1';
  int block_ = 0;
  bool tank_open_ = false;
  Wide remembered_final_ = 0;
};

}  // namespace

void ExportLedger(ItemRegisterState& s) { Export(s).Run(); }

}  // namespace qv::items
