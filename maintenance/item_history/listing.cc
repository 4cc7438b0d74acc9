// The listing of QVMAN14: the spool and the files opened; the item card;
// the collection of the chosen item's postings and then of its similar
// group into the work file; one line per work record in date order with the
// page rule; the totals line and the hand-off.
//
// A status above "2" on a shared file (an open, a start or a read) ends the
// collection or the listing as the end of the file would: the listing still
// gets its totals line and is handed over, and then the program says why
// with the file-failure text. A file that did not open is read as empty.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/listing/listing_rules.h"
#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/item_history/item_history.h"
#include "maintenance/item_history/rules.h"
#include "maintenance/item_history/work_record.h"

namespace qvman14 {

namespace {

namespace rec = qv::records;
namespace po = qv::records::posting;
using qv::common::LineCounter;
using qv::common::PrintSpool;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Relation;
using qv::rf::Status;
using qv::sys::ReadDigits;

// What one listing has met: its period, and the first failure of a shared
// file, which ends every pass that follows.
struct ListingRun : qv::listing::PassFailure {
  Period period;
};

// The postings of item `code` (of the one vehicle when `plate` is not
// blank) into the work file with the similar flag; with `skip` the postings
// of that item code are left out.
void Collect(RecordFile& postings, RecordFile& work, std::string_view code,
             std::string_view plate, char similar, ListingRun& run) {
  if (run.failed || !postings.is_open()) return;
  char* p = postings.record();
  std::memset(p, ' ', postings.record_length());
  Status s;
  if (plate.find_first_not_of(' ') == std::string_view::npos) {
    std::memcpy(p + po::kItemCode.offset, code.data(), 20);
    postings.set_key_of_reference(rec::kPostingKeyItem);
    s = postings.Start(Relation::kEqual, 20);
  } else {
    std::memcpy(p, plate.data(), 9);
    std::memcpy(p + po::kItemCode.offset, code.data(), 20);
    std::memcpy(p + po::kDate.offset, run.period.start.data(), 8);
    std::memcpy(p + po::kDaySequence.offset, "00", 2);
    postings.set_key_of_reference(rec::kPostingKeyPrime);
    s = postings.Start(Relation::kGreater, rec::kPostingPrimeKeyLength);
  }
  if (!run.Keep(s) || !s.ok()) return;
  for (;;) {
    std::memset(p, ' ', postings.record_length());
    s = postings.ReadNext();
    if (!run.Keep(s) || !s.ok()) return;
    const Selection taken = SelectPosting(p, code, plate, run.period);
    if (taken == Selection::kStop) return;
    if (taken == Selection::kSkip) continue;
    MakeWorkRecord(p, similar, work.record());
    work.Write();
  }
}

// The members of the chosen item's similar group, the chosen item included,
// each collected with the flag "1"; their postings of the chosen item's code
// are in the work file already and are left out.
void CollectGroup(RecordFile& items, RecordFile& postings, RecordFile& work, const char* item,
                  std::string_view plate, ListingRun& run) {
  const std::string_view similar(item + rec::item::kSimilarCode.offset, 10);
  if (similar.find_first_not_of(' ') == std::string_view::npos) return;
  if (run.failed || !items.is_open()) return;
  const std::string_view chosen(item, 20);
  std::memset(items.record(), ' ', items.record_length());
  std::memcpy(items.record() + rec::item::kSimilarCode.offset, similar.data(), 10);
  items.set_key_of_reference(rec::kItemKeySimilar);
  Status s = items.Start(Relation::kEqual, 10);
  if (!run.Keep(s) || !s.ok()) return;
  for (;;) {
    std::memset(items.record(), ' ', items.record_length());
    s = items.ReadNext();
    if (!run.Keep(s) || !s.ok()) return;
    if (std::string_view(items.record() + rec::item::kSimilarCode.offset, 10) != similar) return;
    const std::string member(items.record(), 20);
    if (member == chosen) continue;  // its postings stand in the work file once
    Collect(postings, work, member, plate, '1', run);
    if (run.failed) return;
  }
}

}  // namespace

bool ItemHistory::Listing() {
  PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    return Message(qv::common::kSpoolBusyText);
  }
  RecordFile& work = s_.work;
  work.Open(OpenMode::kOutput);  // re-creates it with this layout
  work.Close();
  work.Open(OpenMode::kUpdate);
  ListingRun run;
  for (RecordFile* f : {&s_.postings, &s_.vehicles, &s_.items}) run.Keep(f->Open(OpenMode::kInput));
  run.period.start = qv::listing::KeyDate(std::string_view(db() + kStartDate, 8));
  run.period.end = qv::listing::KeyDate(std::string_view(db() + kEndDate, 8));
  const Wide factor_value = ReadDigits(factor(), 10);

  for (const CardLine& line : ItemCard(s_.item, factor_value)) {
    spool.line().Bytes(0, line.bytes);
    spool.Write(line.advance);
  }

  const std::string_view plate(s_.vehicle, 9);
  Collect(s_.postings, work, std::string_view(s_.item, 20), plate, '0', run);
  CollectGroup(s_.items, s_.postings, work, s_.item, plate, run);

  work.Close();
  work.Open(OpenMode::kInput);
  LineCounter counter(kPageLimit);
  auto heading = [&] {
    counter.Set(0);
    spool.line().Bytes(0, ColumnHeading());
    spool.Write(2);
    counter.Set(2);
  };
  heading();
  Totals totals;
  ReadingsRun readings;
  RecordFile& vehicles = s_.vehicles;
  while (!run.failed && work.ReadNext().ok()) {
    const char* w = work.record();
    std::string description = std::string(w + work::kPlate, 9) + std::string(11, ' ');
    if (vehicles.is_open()) {
      std::memset(vehicles.record(), ' ', vehicles.record_length());
      std::memcpy(vehicles.record(), w + work::kPlate, 9);
      vehicles.set_key_of_reference(0);
      const Status s = vehicles.ReadKey();
      if (!run.Keep(s)) break;
      if (s.ok()) description.assign(vehicles.record() + rec::vehicle::kDescription.offset, 20);
    }
    AddReadings(readings, ReadDigits(w + work::kReading, 8), ReadDigits(w + work::kFinalReading, 8));
    const Wide quantity = ReadDigits(w + work::kQuantity, 10);
    const Wide value = qv::listing::PostedAmount(ReadDigits(w + work::kUnitValue, 10), quantity);
    const Wide corrected = qv::listing::RevaluedAmount(
        ReadDigits(w + work::kReferenceUnitValue, 10), factor_value, quantity);
    AddToTotals(totals, quantity, value, corrected);
    spool.line().Bytes(0, DetailLine(w, description, value, corrected));
    spool.Write(1);
    if (counter.Add(1)) {
      spool.WritePage();
      heading();
    }
  }
  // No page check after the totals line.
  spool.line().Bytes(0, TotalsLine(totals, readings));
  spool.Write(1);

  work.Close();
  for (RecordFile* f : {&s_.postings, &s_.items, &s_.vehicles}) {
    if (f->is_open()) f->Close();
  }
  s_.return_code = spool.HandOff();
  if (run.failed) {
    return Message(qv::common::FileFailureText(run.status, qv::common::FileStep::kRead));
  }
  return true;
}

}  // namespace qvman14
