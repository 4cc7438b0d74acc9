// One vehicle's forecast (BuildVehicleForecast): the projected reading when
// none was typed, then the routine walk, which writes a line for the service
// of every due routine that applies to the vehicle and one for each of the
// service's items, into C:\QV\TMP\QVMAN13.TMP; and its listing
// (PrintVehicleForecast). The routine walk and FindLastServicePosting serve
// the fleet forecast too.
//
// Reading: only a status "0" is a record read; every pass ends at its first
// status above "2" as at its end, and a keyed read that fails is not found.
// A shared file that did not open reads as empty.
#include <cstring>

#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/dates.h"

namespace qvman13 {

namespace rec = qv::records;
namespace rt = qv::records::routine;
namespace ps = qv::records::posting;
namespace si = qv::records::service_item;
namespace sv = qv::records::service;
using qv::rf::OpenMode;
using qv::rf::LockMode;
using qv::rf::Relation;

namespace {

bool ReadByKey(qv::rf::RecordFile& f, std::string_view key) {
  if (!f.is_open()) return false;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record(), key.data(), key.size());
  f.set_key_of_reference(0);
  return f.ReadKey().ok();
}

}  // namespace

void Forecast::OpenShared() {
  for (qv::rf::RecordFile* f :
       {&s_.routines, &s_.services, &s_.items, &s_.postings, &s_.relations, &s_.hour_types}) {
    f->Open(OpenMode::kInput, LockMode::kManual);
  }
}

void Forecast::CloseShared() {
  for (qv::rf::RecordFile* f : {&s_.routines, &s_.services, &s_.items, &s_.postings,
                                &s_.relations, &s_.hour_types, &s_.vehicles}) {
    if (f->is_open()) f->Close();
  }
}

void Forecast::EmptyLines() {
  s_.lines.Open(OpenMode::kOutput, LockMode::kAutomatic);
  s_.lines.Close();
  s_.lines.Open(OpenMode::kUpdate, LockMode::kAutomatic);
}

void Forecast::BuildVehicleForecast() {
  OpenShared();
  EmptyLines();
  const std::string limit = AmdOf(db() + kLimitDate);
  if (qv::sys::IsAllZeros(db() + kForecastReading, 8)) {
    qv::sys::StoreLast(db() + kForecastReading, 8,
                       ProjectVehicleReading(s_.vehicle, qv::sys::Today(), limit));
  }
  ServiceCache cache;
  RoutineWalk(limit, LineSink{&s_.lines, nullptr}, cache);
  CloseShared();
  s_.lines.Close();
}

void LineSink::Put(const char* l) {
  if (memory != nullptr) {
    memory->emplace(std::string(l, line::kKeyWidth), std::string(l, line::kLength));
    return;
  }
  std::memcpy(file->record(), l, line::kLength);
  file->Write();  // a key already written keeps its line ("22")
}

const ServiceLines& Forecast::ServiceOf(std::string_view code, ServiceCache& cache) {
  const auto known = cache.find(std::string(code));
  if (known != cache.end()) return known->second;
  ServiceLines& out = cache[std::string(code)];
  if (!ReadByKey(s_.services, code)) return out;
  out.found = true;
  out.service.assign(s_.services.record(), rec::kServiceRecordLength);
  out.rated = ReadByKey(
      s_.hour_types, std::string_view(out.service.data() + sv::kHourType, sv::kHourTypeWidth));
  if (out.rated) out.hour_type.assign(s_.hour_types.record(), rec::kHourTypeRecordLength);
  qv::rf::RecordFile& relations = s_.relations;
  if (!relations.is_open()) return out;
  std::memset(relations.record(), ' ', rec::kServiceItemRecordLength);
  std::memcpy(relations.record(), code.data(), si::kServiceWidth);
  relations.set_key_of_reference(0);
  if (!relations.Start(Relation::kNotLess).ok()) return out;
  while (relations.ReadNext().ok() &&
         std::memcmp(relations.record(), code.data(), si::kServiceWidth) == 0) {
    const char* relation = relations.record();
    if (!ReadByKey(s_.items, std::string_view(relation + si::kItem, si::kItemWidth))) continue;
    std::string part(line::kLength, ' ');
    PartLine(part.data(), relation, s_.items.record());
    out.parts.push_back(part);
  }
  return out;
}

// From the routine file's current position to its end.
void Forecast::RoutineWalk(const std::string& limit, LineSink sink, ServiceCache& cache) {
  const Wide margin = MarginReading(qv::sys::ReadDigits(db() + kForecastReading, 8),
                                    qv::sys::ReadDigits(db() + kReadingPercent, 3));
  qv::rf::RecordFile& routines = s_.routines;
  if (!routines.is_open()) return;
  for (;;) {
    if (!routines.ReadNext().ok()) return;
    const char* routine = routines.record();
    if (!RoutineApplies(routine, s_.vehicle)) continue;
    const DueRoutine due =
        EvaluateRoutine(routine, s_.vehicle, FindLastServicePosting(routine), margin, limit);
    if (!due.due) continue;
    const ServiceLines& service =
        ServiceOf(std::string_view(routine + rt::kService, rt::kServiceWidth), cache);
    if (!service.found) continue;
    char l[line::kLength];
    ServiceLine(l, service.service.data(), service.rated ? service.hour_type.data() : nullptr,
                due);
    sink.Put(l);
    // An item of several services keeps the first service's quantity.
    for (const std::string& part : service.parts) sink.Put(part.data());
  }
}

RoutineBase Forecast::FindLastServicePosting(const char* routine) {
  RoutineBase base{"00000000", 0};
  qv::rf::RecordFile& postings = s_.postings;
  if (!postings.is_open()) return base;
  std::string key(s_.vehicle, 9);
  key.append(routine + rt::kService, rt::kServiceWidth);
  key.append("0000000000");
  std::memset(postings.record(), ' ', rec::kPostingRecordLength);
  std::memcpy(postings.record(), key.data(), key.size());
  postings.set_key_of_reference(rec::kPostingKeyPrime);
  if (!postings.Start(Relation::kNotLess).ok()) return base;
  std::string sequence = "00";
  while (postings.ReadNext().ok()) {
    const char* p = postings.record();
    if (std::memcmp(p, key.data(), 29) != 0) break;
    if (p[ps::kType.offset] != '2') continue;
    const std::string_view date(p + ps::kDate.offset, 8);
    const std::string_view seq(p + ps::kDaySequence.offset, 2);
    if (LaterPosting(date, seq, base.posting_date, sequence)) {
      base.posting_date = std::string(date);
      sequence = std::string(seq);
    }
  }
  if (base.posting_date != "00000000") {
    if (ReadByKey(postings, key.substr(0, 29) + base.posting_date + sequence)) {
      base.posting_kmh = qv::sys::ReadDigits(postings.record() + ps::kReading.offset, 8);
    }
  }
  return base;
}

// False when a form call failed.
bool Forecast::PrintVehicleForecast() {
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    return Message(qv::common::kSpoolBusyText);
  }
  s_.lines.Open(OpenMode::kInput, LockMode::kAutomatic);
  auto write = [&spool](const std::string& line, int advance) {
    spool.line().Bytes(0, line);
    spool.Write(advance);
  };
  write(VehicleHeadLine(s_.vehicle), 2);
  write(DashLine(), 1);
  Wide total = 0;
  qv::common::LineCounter counter(65);
  write(ColumnHeading(), 2);
  counter.Set(2);
  while (s_.lines.ReadNext().ok()) {
    const char* l = s_.lines.record();
    total = (total + LineValue(l)) % Wide(100000000000LL);
    write(DetailLine(l), 1);
    if (counter.Add(1)) {
      spool.WritePage();
      write(ColumnHeading(), 2);
      counter.Set(2);
    }
  }
  write(TotalLine(total), 1);
  s_.lines.Close();
  s_.return_code = spool.HandOff();
  return true;
}

}  // namespace qvman13
