// The listing of QVMAN12, in its five phases: the spool and the files opened
// with the vehicle line; the selection of the vehicle's postings into the
// work file; in the fuel mode the previous reading from the postings before
// the period; one line per work record, in date order, with the page rule;
// the totals line and the hand-off.
//
// A status above "2" on a shared file (an open, a start or a read) ends the
// selection or the listing as the end of the file would: the listing still
// gets its totals line and is handed over, and then the program says why
// with the file-failure text. A file that did not open is read as empty.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/listing/listing_rules.h"
#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "maintenance/vehicle_history/rules.h"
#include "maintenance/vehicle_history/vehicle_history.h"
#include "maintenance/vehicle_history/work_record.h"

namespace qvman12 {

namespace {

namespace rec = qv::records;
namespace po = qv::records::posting;
using qv::common::LineCounter;
using qv::common::PrintSpool;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Status;
using qv::sys::ReadDigits;

// What one listing has met: its choices, period, run and totals, and the
// first failure of a shared file, which ends the passes.
struct ListingRun : qv::listing::PassFailure {
  Choices choices;
  bool fuel_mode = false;
  Period period;
  FuelRun fuel;
  Totals totals;
};

// The description of a work record's item or service, its first 25 bytes;
// blank when it is not on file or the choices leave it out. False when the
// read failed (the listing ends).
bool Description(RecordFile& items, RecordFile& services, const char* w, ListingRun& run,
                 std::string* out) {
  out->assign(25, ' ');
  const bool service = w[work::kType] == '2';
  RecordFile& file = service ? services : items;
  if (run.failed || !file.is_open()) return !run.failed;
  std::memset(file.record(), ' ', file.record_length());
  std::memcpy(file.record(), w + work::kCode, 20);
  file.set_key_of_reference(0);
  const Status s = file.ReadKey();
  if (!run.Keep(s)) return false;
  if (!s.ok()) return true;
  if (service) {
    out->assign(file.record() + rec::service::kDescription, 25);
  } else {
    if (!ItemListed(file.record()[rec::item::kFuelKind.offset], run.choices)) return true;
    out->assign(file.record() + rec::item::kDescription.offset, 25);
  }
  return true;
}

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool VehicleHistory::Listing() {
  PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    return Message(qv::common::kSpoolBusyText);
  }
  RecordFile& work = s_.work;
  work.Open(OpenMode::kOutput);  // re-creates it with this layout
  work.Close();
  work.Open(OpenMode::kUpdate);
  ListingRun run;
  for (RecordFile* f : {&s_.postings, &s_.items, &s_.services}) run.Keep(f->Open(OpenMode::kInput));

  // 1. The vehicle line, the dashes, the period.
  LineCounter counter(kPageLimit);
  run.choices = ReadChoices(db() + kChoices);
  run.fuel_mode = FuelMode(run.choices);
  spool.line().Bytes(0, VehicleLine(s_.vehicle));
  spool.Write(2);
  counter.Add(2);
  spool.line().Bytes(0, DashLine());
  spool.Write(1);
  run.period.start = qv::listing::KeyDate(std::string_view(db() + kStartDate, 8));
  run.period.end = qv::listing::KeyDate(std::string_view(db() + kEndDate, 8));

  // 2. The vehicle's postings from its first key on.
  RecordFile& postings = s_.postings;
  const std::string_view plate(s_.vehicle, 9);
  if (!run.failed) {
    std::memset(postings.record(), ' ', postings.record_length());
    std::memcpy(postings.record(), plate.data(), 9);
    std::memset(postings.record() + po::kDate.offset, '0', 10);
    postings.set_key_of_reference(rec::kPostingKeyPrime);
    Status s = postings.Start(qv::rf::Relation::kGreater, rec::kPostingPrimeKeyLength);
    while (run.Keep(s) && s.ok()) {
      std::memset(postings.record(), ' ', postings.record_length());
      s = postings.ReadNext();
      if (!run.Keep(s) || !s.ok()) break;
      const Selection taken = SelectPosting(postings.record(), plate, run.period, run.choices);
      if (taken == Selection::kStop) break;
      if (taken == Selection::kSkip) continue;
      MakeWorkRecord(postings.record(), work.record());
      work.Write();
    }
  }

  // 3. In the fuel mode the postings before the period give the
  // previous reading (fuels only) and leave the work file.
  work.Close();
  if (run.fuel_mode && run.period.start != "00000000") {
    work.Open(OpenMode::kUpdate);
    while (!run.failed && work.ReadNext().ok()) {
      if (std::string_view(work.record() + work::kDate, 8) >= run.period.start) break;
      RecordFile& items = s_.items;
      if (items.is_open()) {
        std::memset(items.record(), ' ', items.record_length());
        std::memcpy(items.record(), work.record() + work::kCode, 20);
        items.set_key_of_reference(rec::kItemKeyCode);
        const Status s = items.ReadKey();
        if (!run.Keep(s)) break;
        if (s.ok() && items.record()[rec::item::kFuelKind.offset] != '0') {
          run.fuel.previous = ReadDigits(work.record() + work::kReading, 8);
        }
      }
      work.Delete();
    }
    work.Close();
  }
  work.Open(OpenMode::kInput);

  // 4. One line per work record.
  auto heading = [&] {
    counter.Set(0);
    spool.line().Bytes(0, ColumnHeading());
    spool.Write(2);
    counter.Set(2);
  };
  heading();
  std::string description;
  while (!run.failed && work.ReadNext().ok()) {
    const char* w = work.record();
    if (!Description(s_.items, s_.services, w, run, &description)) break;
    if (Blank(description)) continue;
    const Wide reading = ReadDigits(w + work::kReading, 8);
    const Wide quantity = ReadDigits(w + work::kQuantity, 10);
    const bool reading_error = run.fuel_mode && !AddFuelLine(run.fuel, reading, quantity);
    const Wide total = qv::listing::PostedAmount(ReadDigits(w + work::kUnitValue, 10), quantity);
    const Wide revalued = qv::listing::RevaluedAmount(ReadDigits(w + work::kReferenceUnitValue, 10),
                                        ReadDigits(factor(), 10), quantity);
    AddToTotals(run.totals, total, revalued, quantity);
    spool.line().Bytes(0, DetailLine(w, description, reading_error, total, revalued));
    spool.Write(1);
    if (counter.Add(1)) {
      spool.WritePage();
      heading();
    }
  }

  // 5. The totals line, the files closed, the hand-off.
  spool.line().Bytes(0, TotalsLine(run.totals, run.fuel_mode, run.fuel));
  spool.Write(1);
  work.Close();
  for (RecordFile* f : {&s_.postings, &s_.items, &s_.services}) {
    if (f->is_open()) f->Close();
  }
  s_.return_code = spool.HandOff();
  if (run.failed) {
    return Message(qv::common::FileFailureText(run.status, qv::common::FileStep::kRead));
  }
  return true;
}

}  // namespace qvman12
