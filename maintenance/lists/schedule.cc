// Option "6": the operations schedule C:\QV\TMP\AGENDA.CSV. For each vehicle
// in plate order that the vehicle selection takes, a line for each of its
// first three operations of the period (in the operation file's key order),
// with the account the operation is posted to and the account's owner; or
// one line that places it in the garage. The export is then opened in the
// viewer, when at least one line was written.
//
// The dates are checked before any file is opened, so a refused period
// leaves an earlier export as it was. The run keeps what it reads: an
// operation's line is made from the record its scan read, and each account
// and person is read once per run, so a change made meanwhile elsewhere may
// or may not be seen, as for every read of the run. A status above "2" on a
// shared file ends the passes as the end of the file would; the export is
// closed, not opened in the viewer, and the form says why.
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "platform/sys/text.h"
#include "common/viewer/viewer.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"
#include "maintenance/lists/export_files.h"

namespace qvman15 {

namespace op = qv::records::operation;
namespace ac = qv::records::account;
namespace pe = qv::records::person;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::rf::Status;

namespace {

struct Slot {
  std::string start, code, record;
};

}  // namespace

qv::rf::FileDescriptor ScheduleFileDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "AGENDA.CSV";
  d.organization = qv::rf::Organization::kLineSequential;
  d.record_length = kScheduleLength;
  d.has_status_item = false;
  return d;
}

void Lists::ExportSchedule() {
  char* from_field = db() + kFromDate;
  char* to_field = db() + kToDate;
  if (std::memcmp(from_field, "00000000", 8) == 0) {
    Message("Data não pode ser zero");
    return;
  }
  if (std::memcmp(to_field, "00000000", 8) == 0) std::memcpy(to_field, from_field, 8);
  const std::string start = qv::listing::KeyDate(std::string_view(from_field, 8));
  const std::string end = qv::listing::KeyDate(std::string_view(to_field, 8));
  if (end < start) {
    Message("Intervalo de datas inválido");
    return;
  }

  RecordFile& operations = s_.operations;
  RecordFile& vehicles = s_.vehicles;
  RecordFile& persons = s_.persons;
  RecordFile& accounts = s_.accounts;
  qv::listing::PassFailure run;
  for (RecordFile* f : {&operations, &vehicles, &persons, &accounts}) run.Keep(f->Open(OpenMode::kInput));
  RecordFile& out = s_.agenda;
  out.Open(OpenMode::kOutput);
  WriteExportLine(out, ScheduleHeader());
  int lines = 0;
  // The accounts and persons read so far, by key: the record, or empty when
  // the read found none.
  std::map<std::pair<const RecordFile*, std::string>, std::string> known;
  auto read = [&](RecordFile& f, const std::string& key) -> const std::string& {
    auto [at, added] = known.try_emplace({&f, key});
    if (added && ReadByKey(f, key, run)) at->second.assign(f.record(), f.record_length());
    return at->second;
  };

  EachSelectedVehicle(run, [&](char* v) {
    const std::string plate(v, 9);
    Status s;

    // CollectVehicleOperations: the first three operations of the period.
    std::vector<Slot> slots;
    if (operations.is_open()) {
      std::memset(operations.record(), ' ', operations.record_length());
      std::memcpy(operations.record(), (plate + "00000000000000").data(), 23);
      operations.set_key_of_reference(0);
      s = operations.Start(qv::rf::Relation::kGreater, op::kPrimeKeyWidth);
      while (run.Keep(s) && s.ok()) {
        std::memset(operations.record(), ' ', operations.record_length());
        s = operations.ReadNext();
        if (!run.Keep(s) || !s.ok()) break;
        const char* o = operations.record();
        if (std::memcmp(o, plate.data(), 9) != 0) break;
        const std::string_view os(o + op::kStartDate, 8);
        const std::string_view oe(o + op::kEndDate, 8);
        const bool belongs = os <= end && (oe == "00000000" || oe >= start);
        if (belongs && slots.size() < 3) {
          slots.push_back({std::string(os), std::string(o + op::kCode, 6),
                           std::string(o, operations.record_length())});
        }
      }
      if (run.failed) return false;
    }

    if (slots.empty()) {
      ScheduleParts garage;
      garage.account = qv::sys::FromUtf8("GARAGEM");
      WriteExportLine(out, ScheduleLine(v, garage));
      ++lines;
      return true;
    }
    for (const Slot& slot : slots) {
      const char* o = slot.record.data();
      ScheduleParts p;
      p.code = slot.code;
      p.note.assign(o + op::kNote, 20);
      p.start.assign(o + op::kStartDate, 8);
      p.end.assign(o + op::kEndDate, 8);
      p.hours.assign(o + op::kHours, 3);
      std::string owner = qv::records::person::kNoPerson;
      const std::string& account = read(accounts, slot.code);
      if (!account.empty()) {
        p.account.assign(account, ac::kDescription, ac::kDescriptionWidth);
        owner.assign(account, ac::kOwner, ac::kOwnerWidth);
      }
      if (run.failed) break;
      const std::string& person = read(persons, owner);
      if (!person.empty()) {
        const char* r = person.data();
        p.name.assign(r + pe::kName.offset, pe::kName.width);
        p.address.assign(r + pe::kAddress.offset, pe::kAddress.width);
        p.city.assign(r + pe::kCity.offset, pe::kCity.width);
        p.telephone.assign(r + pe::kTelephone.offset, pe::kTelephone.width);
      }
      if (run.failed) break;
      WriteExportLine(out, ScheduleLine(v, p));
      ++lines;
    }
    return !run.failed;
  });
  for (RecordFile* f : {&operations, &vehicles, &persons, &accounts}) {
    if (f->is_open()) f->Close();
  }
  out.Close();
  if (run.failed) {
    ReportFailure(run);
    return;
  }
  if (lines == 0) return;
  qv::common::OpenExportInViewer(d_, kSchedulePath);
  s_.return_code = d_.return_code();
}

}  // namespace qvman15
