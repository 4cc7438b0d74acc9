// Option "K": the fleet fuel export C:\QV\TMP\FROTA.CSV, one line per vehicle
// in plate order that the vehicle selection takes (which upper-cases its
// company and city in memory, as the line prints them), with its distance
// per litre, per day and in the period, measured from fill-up to fill-up over
// its fuel postings up to the end of the period.
//
// The fuel postings of a vehicle are gathered in an ordered store in memory,
// keyed as the 58-byte work record of the original work file was (date, day
// sequence, item code), so two fuel items posted on alternate days are taken
// together in date order. The work file C:\QV\TMP\QVMAN12.TMP is therefore
// neither written nor read: the vehicle history's file of that name stays as
// it was. The vehicle file is opened for update as the other workstations
// expect of this export, but nothing is written, locked or rewritten.
//
// A status above "2" on a shared file ends the passes as the end of the file
// would; the export is closed, not opened in the viewer, and the form says
// why.
#include <cstring>
#include <map>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "common/viewer/viewer.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"
#include "maintenance/lists/export_files.h"

namespace qvman15 {

namespace po = qv::records::posting;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Status;

void Lists::ExportFleetFuel() {
  RecordFile& vehicles = s_.vehicles;
  RecordFile& postings = s_.postings;
  RecordFile& items = s_.items;
  qv::listing::PassFailure run;
  run.Keep(vehicles.Open(OpenMode::kUpdate));
  run.Keep(postings.Open(OpenMode::kInput));
  run.Keep(items.Open(OpenMode::kInput));
  RecordFile& out = s_.frota;
  out.Open(OpenMode::kOutput);
  WriteExportLine(out, FleetFuelHeader());
  const std::string from = qv::listing::KeyDate(std::string_view(db() + kFromDate, 8));
  const std::string to = qv::listing::KeyDate(std::string_view(db() + kToDate, 8));
  // Each item code is read once a run: the same items come back vehicle after
  // vehicle.
  qv::records::FuelItemsOfRun fuel_items(items);

  EachSelectedVehicle(run, [&](char* v) {
    Status s;

    // The vehicle's fuel postings up to "to", by date, day sequence, item.
    std::map<std::string, FuelWork> store;
    if (postings.is_open()) {
      std::memset(postings.record(), ' ', postings.record_length());
      std::memcpy(postings.record(), v, 9);
      std::memset(postings.record() + po::kDate.offset, '0', 10);
      postings.set_key_of_reference(qv::records::kPostingKeyPrime);
      s = postings.Start(qv::rf::Relation::kGreater, qv::records::kPostingPrimeKeyLength);
      while (run.Keep(s) && s.ok()) {
        std::memset(postings.record(), ' ', postings.record_length());
        s = postings.ReadNext();
        if (!run.Keep(s) || !s.ok()) break;
        const char* p = postings.record();
        if (std::memcmp(p, v, 9) != 0) break;
        const std::string date(p + po::kDate.offset, 8);
        if (to != "00000000" && date > to) continue;
        if (p[po::kType.offset] == '2') continue;
        // The item is read into its own area: the posting stays in hand.
        const std::string_view code(p + po::kItemCode.offset, 20);
        bool fuel = false;
        const Status item = fuel_items.Find(code, &fuel);
        if (!run.Keep(item)) break;
        if (!item.ok() || !fuel) continue;
        store[date + std::string(p + po::kDaySequence.offset, 2) + std::string(code)] = {
            date, qv::sys::ReadDigits(p + po::kReading.offset, 8),
            qv::sys::ReadDigits(p + po::kQuantity.offset, 10)};
      }
      if (run.failed) return false;
    }
    std::vector<FuelWork> ordered;
    ordered.reserve(store.size());
    for (auto& [key, w] : store) ordered.push_back(w);
    WriteExportLine(out, FleetFuelLine(v, ComputeFuelFigures(ordered, from)));
    return true;
  });
  out.Close();
  for (RecordFile* f : {&vehicles, &postings, &items}) {
    if (f->is_open()) f->Close();
  }
  if (run.failed) {
    ReportFailure(run);
    return;
  }
  qv::common::OpenExportInViewer(d_, kFleetFuelPath);
  s_.return_code = d_.return_code();
}

}  // namespace qvman15
