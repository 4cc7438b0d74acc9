// Options "3" and "5": for each item (or service) that the selection takes,
// its postings in the order they were written (alternate key 1), those of the
// period, of the list's type, of a selected garage and of a vehicle that the
// vehicle selection takes; each valued at quantity x the unit value at 90.
//
// A posting outside the period is passed over; a code ends only at another
// code or at the end of the file, so postings written out of date order are
// all seen. A vehicle not on file (or one deleted meanwhile) gets no line and
// adds nothing to the totals. A status above "2" on any of the three files
// ends every pass as the end of the file would; the list still prints its
// totals line and is handed over, and the form then says why.
#include <cstring>
#include <string>
#include <unordered_map>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"

namespace qvman15 {

namespace po = qv::records::posting;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Status;

void Lists::ListProductMovements() { ListMovements(false); }
void Lists::ListServiceMovements() { ListMovements(true); }

void Lists::ListMovements(bool services) {
  qv::common::PrintSpool spool;
  if (!OpenSpool(spool)) return;
  RecordFile& master = services ? s_.services : s_.items;
  RecordFile& postings = s_.postings;
  RecordFile& vehicles = s_.vehicles;
  qv::listing::PassFailure run;
  run.Keep(master.Open(OpenMode::kInput));
  run.Keep(postings.Open(OpenMode::kInput));
  run.Keep(vehicles.Open(OpenMode::kInput));
  const std::string from = qv::listing::KeyDate(std::string_view(db() + kFromDate, 8));
  const std::string to = qv::listing::KeyDate(std::string_view(db() + kToDate, 8));
  Wide quantity_total = 0;
  Wide value_total = 0;
  ListPage page(spool, MovementHeader(services));
  page.Heading();

  const std::string_view code(db() + kCode, 20);
  const bool one = code.find_first_not_of(' ') != std::string_view::npos;
  const bool totals = one || (!services && db()[kKindAboveZero] == '1');
  const ItemSelection sel{db()[kKindAboveZero], db()[kKindZero], code};
  const char skipped_type = services ? '1' : '2';
  const char* flags = db() + kGarageFlags;
  // The vehicles met, each read once a run (an empty text: not on file): the
  // same vehicles come back posting after posting.
  std::unordered_map<std::string, std::string> vehicles_met;

  while (master.is_open() && postings.is_open() && !run.failed) {
    std::memset(master.record(), ' ', master.record_length());
    Status s = master.ReadNext();
    if (!run.Keep(s) || !s.ok()) break;
    const char* m = master.record();
    if (services ? (one && std::memcmp(m, code.data(), 20) != 0) : !ItemSelected(m, sel)) continue;

    std::memset(postings.record(), ' ', postings.record_length());
    std::memcpy(postings.record() + po::kItemCode.offset, m, 20);
    postings.set_key_of_reference(qv::records::kPostingKeyItem);
    s = postings.Start(qv::rf::Relation::kEqual);
    if (!run.Keep(s) || !s.ok()) continue;
    for (;;) {
      std::memset(postings.record(), ' ', postings.record_length());
      s = postings.ReadNext();
      if (!run.Keep(s) || !s.ok()) break;
      const char* p = postings.record();
      if (std::memcmp(p + po::kItemCode.offset, m, 20) != 0) break;
      const std::string_view date(p + po::kDate.offset, 8);
      if (date < from || (to != "00000000" && date > to)) continue;
      if (p[po::kType.offset] == skipped_type) continue;
      const char garage = p[po::kGarage.offset];
      if (garage >= '1' && garage <= '6' && flags[garage - '1'] == '0') continue;
      const std::string plate(p + po::kPlate.offset, 9);
      auto met = vehicles_met.find(plate);
      if (met == vehicles_met.end()) {
        const bool found = ReadByKey(vehicles, plate, run);
        if (run.failed) break;
        met = vehicles_met
                  .emplace(plate, found ? std::string(vehicles.record(), vehicles.record_length())
                                        : std::string())
                  .first;
      } else if (!met->second.empty()) {
        std::memcpy(vehicles.record(), met->second.data(), met->second.size());
      }
      if (met->second.empty()) continue;
      if (qv::common::VehicleFilter(vehicles.record(), db(), qv::common::kListSelection)) continue;
      const Wide quantity = qv::sys::ReadDigits(p + po::kQuantity.offset, 10);
      const Wide value = PostingValue(quantity, qv::sys::ReadDigits(p + po::kUnitCost.offset, 10));
      if (totals) {
        quantity_total = qv::listing::KeepLast(quantity_total + quantity, 10);
        value_total = qv::listing::KeepLast(value_total + value, 13);
      }
      page.Detail(MovementLine(services, m, p, vehicles.record(), value));
    }
  }
  if (totals) page.Extra(MovementTotals(services, quantity_total, value_total));
  // Closed in the list's order.
  RecordFile* order_products[] = {&vehicles, &master, &postings};
  RecordFile* order_services[] = {&master, &vehicles, &postings};
  for (RecordFile* f : services ? order_services : order_products) {
    if (f->is_open()) f->Close();
  }
  HandOff(spool, run);
}

}  // namespace qvman15
