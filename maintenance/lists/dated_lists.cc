// Options "7" and "8": for each vehicle in plate order that the vehicle
// selection takes, its dated entries of the period: for "7" the entries of
// its group code and final plate digit, then (only when its group code is
// not blank: a blank group would list the same entries twice) those that
// hold for every group; for "8" the entries of its plate. Each scan starts
// after the key ending in "00", so an entry of sequence "00" never prints.
//
// The entry files are kept outside the system and never created: a file
// that is missing or does not open lists as empty, the header alone. A
// status above "2" ends the passes as the end of the file would; the list is
// still handed over and the form says why.
#include <cstring>

#include "common/records/dated_entry_records.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "platform/sys/files.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"

namespace qvman15 {

namespace {

namespace ge = qv::records::group_entry;
namespace ve = qv::records::vehicle_entry;
namespace vh = qv::records::vehicle;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Status;

struct Period {
  std::string start, end;
};

// Prints the entries after `key` + "00" while `same` holds for them.
template <class Same>
void EntryScan(RecordFile& entries, std::string_view key, int key_width, const char* vehicle,
               const Period& period, qv::listing::PassFailure& run, ListPage& page, Same same,
               int description, int date, int observation) {
  if (!entries.is_open() || run.failed) return;
  std::memset(entries.record(), ' ', entries.record_length());
  std::memcpy(entries.record(), key.data(), key.size());
  std::memcpy(entries.record() + key.size(), "00", 2);
  entries.set_key_of_reference(0);
  Status s = entries.Start(qv::rf::Relation::kGreater, key_width);
  if (!run.Keep(s) || !s.ok()) return;
  for (;;) {
    std::memset(entries.record(), ' ', entries.record_length());
    s = entries.ReadNext();
    if (!run.Keep(s) || !s.ok()) return;
    const char* e = entries.record();
    const int verdict = same(e);  // 1 print candidate, 0 pass over, -1 stop
    if (verdict < 0) return;
    if (verdict == 0) continue;
    const std::string_view d(e + date, 8);
    if (!InDatedPeriod(d, period.start, period.end)) continue;
    page.Detail(DatedLine(std::string_view(e + description, 30), d, vehicle,
                          std::string_view(e + observation, 30)));
  }
}

}  // namespace

// The frame both lists share: the spool, the two files, the period, the
// header, the vehicles in plate order that the selection takes, each handed
// to `per_vehicle`, then the files closed and the spool handed over.
template <class PerVehicle>
void Lists::DatedList(RecordFile& entries, PerVehicle per_vehicle) {
  qv::common::PrintSpool spool;
  if (!OpenSpool(spool)) return;
  RecordFile& vehicles = s_.vehicles;
  qv::listing::PassFailure run;
  run.Keep(vehicles.Open(OpenMode::kInput));
  if (qv::sys::FileExists(entries.path()) == 0) run.Keep(entries.Open(OpenMode::kInput));
  const Period period{qv::listing::KeyDate(std::string_view(db() + kFromDate, 8)),
                      qv::listing::KeyDate(std::string_view(db() + kToDate, 8))};
  ListPage page(spool, DatedHeader());
  page.Heading();
  EachSelectedVehicle(run, [&](char* v) {
    per_vehicle(v, period, run, page);
    return true;
  });
  if (vehicles.is_open()) vehicles.Close();
  if (entries.is_open()) entries.Close();
  HandOff(spool, run);
}

void Lists::ListGroupDatedEntries() {
  RecordFile& entries = s_.group_entries;
  DatedList(entries, [&](const char* v, const Period& period, qv::listing::PassFailure& run,
                         ListPage& page) {
    const char digit = PlateFinalDigit(std::string_view(v + vh::kPlate.offset, 9));
    if (digit == 0) return;
    const std::string group(v + vh::kSelectionAttribute.offset, 2);
    auto pass = [&](const std::string& g) {
      EntryScan(
          entries, g + digit, ge::kPrimeKeyWidth, v, period, run, page,
          [&](const char* e) {
            if (std::memcmp(e + ge::kGroup, g.data(), 2) != 0) return -1;
            return e[ge::kFinalDigit] == digit ? 1 : 0;
          },
          ge::kDescription, ge::kDate, ge::kObservation);
    };
    pass(group);
    if (group != "  ") pass("  ");
  });
}

void Lists::ListVehicleDatedEntries() {
  RecordFile& entries = s_.vehicle_entries;
  DatedList(entries, [&](const char* v, const Period& period, qv::listing::PassFailure& run,
                         ListPage& page) {
    const std::string plate(v + vh::kPlate.offset, 9);
    EntryScan(
        entries, plate, ve::kPrimeKeyWidth, v, period, run, page,
        [&](const char* e) { return std::memcmp(e, plate.data(), 9) == 0 ? 1 : -1; },
        ve::kDescription, ve::kDate, ve::kObservation);
  });
}

}  // namespace qvman15
