// The fleet forecast (ForecastFleet): every vehicle of the chosen garages
// that has recorded use over a measured period gets its projected reading
// (whatever the form held) and its routine walk; its block is printed and
// its part and supply quantities are added per item and garage. Then three
// sections from those totals, in item order: the consumption ("CONSUMO
// PREVISTO"), the replenishment beyond each garage's stock ("REPOSICAO
// NECESSARIA", which replaces the totals of the items on file) and the
// purchase forecast at the last purchase price and corrected by the value
// factor ("PREVISAO DE COMPRAS"), all on one spool.
//
// The routine lines are read once for the run, the postings in one pass
// beside the vehicles' (vehicle_forecast.cc), and the totals are kept in
// memory: the work files
// are written once each, as the run leaves them, C:\QV\TMP\QVMAN23.TMP
// with the totals after the replenishment and C:\QV\TMP\QVMAN13.TMP with
// the last vehicle's lines.
//
// Page rule, the same for blocks and sections: the counter is 1 after a
// heading; a detail line that takes it above 55 is followed by a blank line
// on a new page and the heading again. An item no longer on file is left
// out of every section. A failure of a file read (a damaged routine,
// posting or vehicle) ends the passes: the spool is handed over as it stands
// and the file-failure text follows.
#include <cstring>

#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "common/records/routine_record.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/dates.h"

namespace qvman13 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::rf::LockMode;
using qv::rf::OpenMode;
using qv::rf::Relation;

namespace {

class Pages {
 public:
  explicit Pages(qv::common::PrintSpool& spool) : spool_(spool) {}
  void Line(const std::string& line) {
    spool_.line().Bytes(0, line);
    spool_.Write(1);
  }
  // A new heading of `n` lines; counted as one.
  void Heading(std::vector<std::string> lines) {
    heading_ = std::move(lines);
    for (const std::string& l : heading_) Line(l);
    counter_.Set(1);
  }
  void Detail(const std::string& line) {
    Line(line);
    if (counter_.Add(1)) {
      spool_.WritePage();
      for (const std::string& l : heading_) Line(l);
      counter_.Set(1);
    }
  }

 private:
  qv::common::PrintSpool& spool_;
  qv::common::LineCounter counter_{55};
  std::vector<std::string> heading_;
};

bool ReadItem(qv::rf::RecordFile& items, const char* code20) {
  if (!items.is_open()) return false;
  std::memset(items.record(), ' ', rec::kItemRecordLength);
  std::memcpy(items.record(), code20, 20);
  items.set_key_of_reference(rec::kItemKeyCode);
  return items.ReadKey().ok();
}

}  // namespace

// False when a form call failed.
bool Forecast::ForecastFleet() {
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) return Message(qv::common::kSpoolBusyText);
  OpenShared();
  s_.vehicles.Open(OpenMode::kInput, LockMode::kManual);
  const std::string limit = AmdOf(db() + kLimitDate);
  const std::string today = qv::sys::Today();
  Pages pages(spool);
  ForecastLines lines;
  ServiceCache cache;
  // The item totals by item code: TotalRecord images.
  std::map<std::string, std::string> totals;
  PostingCursor postings;
  bool taken = false;

  RoutineLines routines;
  if (s_.routines.is_open()) {
    std::memset(s_.routines.record(), ' ', rec::kRoutineRecordLength);
    std::memcpy(s_.routines.record() + 20, "00", 2);
    s_.routines.set_key_of_reference(rec::kRoutineKeyLine);
    if (s_.routines.Start(Relation::kNotLess).ok()) routines = ReadRoutines();
  }

  // The vehicle pass.
  qv::rf::RecordFile& vehicles = s_.vehicles;
  vehicles.set_key_of_reference(rec::kVehicleKeyPlate);
  while (vehicles.is_open() && reads_.Next(vehicles)) {
    char* v = vehicles.record();
    const char garage = v[vh::kGarage.offset];
    if (garage >= '1' && garage <= '6' && db()[kGarages + (garage - '1')] == '0') continue;
    if (!AllDigits(v + vh::kKmhOffset.offset, 6)) std::memset(v + vh::kKmhOffset.offset, '0', 6);
    if (MissingUsage(v) != 0) continue;
    std::memcpy(s_.vehicle, v, rec::kVehicleRecordLength);
    qv::sys::StoreLast(db() + kForecastReading, 8,
                       ProjectVehicleReading(s_.vehicle, today, limit));
    RoutineWalk(limit, routines, LastServicePostings(postings), lines, cache);
    taken = true;

    pages.Heading({DashLine(), FleetVehicleHeadLine(s_.vehicle), ColumnHeading()});
    for (const char* l : lines.InKeyOrder()) {
      if (l[line::kType] != '1') {
        std::string& t = totals[std::string(l + line::kCode, total::kItemWidth)];
        if (t.empty()) {
          t.assign(total::kLength, '0');
          t.replace(total::kItem, total::kItemWidth, l + line::kCode, total::kItemWidth);
        }
        AddToGarage(t.data(), s_.vehicle[vh::kGarage.offset], l);
      }
      pages.Detail(DetailLine(l));
    }
  }
  if (taken) WriteWorkFile(s_.lines, lines.InKeyOrder());

  // Section 1: the consumption per garage.
  pages.Heading({SectionTitle("CONSUMO PREVISTO"), SectionHeading(false)});
  for (const auto& [code, t] : totals) {
    if (!ReadItem(s_.items, t.data())) continue;
    pages.Detail(SectionLine(t.data(), s_.items.record()));
  }

  // Section 2: the replenishment, in place of the totals.
  pages.Heading({SectionTitle("REPOSICAO NECESSARIA"), SectionHeading(false)});
  for (auto& [code, t] : totals) {
    if (!ReadItem(s_.items, t.data())) continue;
    Replenish(t.data(), s_.items.record());
    pages.Detail(SectionLine(t.data(), s_.items.record()));
  }

  // Section 3: the purchases, at the last price and corrected by the factor.
  const Wide factor = qv::sys::ReadDigits(p_.item(1), 10);
  Wide last = 0;
  Wide corrected = 0;
  const Wide eleven = Wide(100000000000LL);
  pages.Heading({SectionTitle("PREVISAO DE COMPRAS"), SectionHeading(true)});
  for (const auto& [code, t] : totals) {
    if (!ReadItem(s_.items, t.data())) continue;
    const PurchaseValues values = Purchase(t.data(), s_.items.record(), factor);
    last = (last + values.last) % eleven;
    corrected = (corrected + values.corrected) % eleven;
    pages.Detail(PurchaseLine(t.data(), s_.items.record(), values));
  }
  pages.Line(PurchaseTotals(last, corrected));

  CloseShared();
  WriteWorkFile(s_.totals, totals);
  s_.return_code = spool.HandOff();
  if (reads_.failed()) return Message(reads_.FailureText());
  return true;
}

}  // namespace qvman13
