// One vehicle's forecast (BuildVehicleForecast): the projected reading when
// none was typed, then the routine walk, which makes a line for the service
// of every due routine that applies to the vehicle and one for each of the
// service's items, written into C:\QV\TMP\QVMAN13.TMP once the walk is
// done; and its listing (PrintVehicleForecast), read back from that file.
// The routine walk and LastServicePostings serve the fleet forecast too.
//
// A run reads the routine lines once and each vehicle's postings once: the
// last service posting of every service comes from the vehicle's key range
// of the posting file, which the fleet run reads in one pass beside its
// vehicles (both in plate order), not from a search per routine.
//
// Reading: only a status "0" is a record read; every pass ends at its first
// status above "2" as at its end, and a keyed read that fails is not found.
// A shared file that did not open reads as empty.
#include <cstring>
#include <unordered_map>
#include <utility>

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

// From the routine file's current position to its end.
RoutineLines Forecast::ReadRoutines() {
  RoutineLines out;
  qv::rf::RecordFile& routines = s_.routines;
  if (!routines.is_open()) return out;
  while (reads_.Next(routines)) out.emplace_back(routines.record(), rec::kRoutineRecordLength);
  return out;
}

void Forecast::BuildVehicleForecast() {
  OpenShared();
  const std::string limit = AmdOf(db() + kLimitDate);
  if (qv::sys::IsAllZeros(db() + kForecastReading, 8)) {
    qv::sys::StoreLast(db() + kForecastReading, 8,
                       ProjectVehicleReading(s_.vehicle, qv::sys::Today(), limit));
  }
  ServiceCache cache;
  ForecastLines lines;
  PostingCursor cursor;
  RoutineWalk(limit, ReadRoutines(), LastServicePostings(cursor), lines, cache);
  CloseShared();
  WriteWorkFile(s_.lines, lines.InKeyOrder());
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
  while (reads_.Next(relations) &&
         std::memcmp(relations.record(), code.data(), si::kServiceWidth) == 0) {
    const char* relation = relations.record();
    if (!ReadByKey(s_.items, std::string_view(relation + si::kItem, si::kItemWidth))) continue;
    std::string part(line::kLength, ' ');
    PartLine(part.data(), relation, s_.items.record());
    out.parts.push_back(part);
  }
  return out;
}

void Forecast::RoutineWalk(const std::string& limit, const RoutineLines& routines,
                           const LastServices& last, ForecastLines& lines, ServiceCache& cache) {
  lines.Clear();
  if (routines.empty()) return;
  const Wide margin = MarginReading(qv::sys::ReadDigits(db() + kForecastReading, 8),
                                    qv::sys::ReadDigits(db() + kReadingPercent, 3));
  for (const std::string& line_of_routine : routines) {
    const char* routine = line_of_routine.data();
    if (!RoutineApplies(routine, s_.vehicle)) continue;
    const std::string service_code(routine + rt::kService, rt::kServiceWidth);
    const auto found = last.find(service_code);
    const RoutineBase base = found == last.end() ? RoutineBase{"00000000", 0} : found->second;
    const DueRoutine due = EvaluateRoutine(routine, s_.vehicle, base, margin, limit);
    if (!due.due) continue;
    const ServiceLines& service = ServiceOf(service_code, cache);
    if (!service.found) continue;
    char l[line::kLength];
    ServiceLine(l, service.service.data(), service.rated ? service.hour_type.data() : nullptr,
                due);
    lines.Put(l);
    // An item of several services keeps the first service's quantity.
    for (const std::string& part : service.parts) lines.Put(part.data());
  }
}

// The vehicle's postings, from where the cursor stands: for each service,
// its service posting ("2") of the latest date and, on that date, the
// highest day sequence, with its reading; none found: date "00000000" and
// reading 0.
LastServices Forecast::LastServicePostings(PostingCursor& c) {
  struct Best {
    std::string date = "00000000";
    std::string sequence = "00";
    Wide kmh = 0;
  };
  std::unordered_map<std::string, Best> best;
  qv::rf::RecordFile& postings = s_.postings;
  LastServices out;
  if (!postings.is_open()) return out;
  const std::string_view plate(s_.vehicle, 9);
  if (!c.positioned || plate < c.plate) {
    std::memset(postings.record(), ' ', rec::kPostingRecordLength);
    std::memcpy(postings.record(), s_.vehicle, 9);
    postings.set_key_of_reference(rec::kPostingKeyPrime);
    c.positioned = true;
    c.at_end = !(postings.Start(Relation::kNotLess, 9).ok() && reads_.Next(postings));
  }
  c.plate.assign(plate);
  // Past the postings of vehicles the run leaves out.
  while (!c.at_end && std::memcmp(postings.record(), s_.vehicle, 9) < 0) {
    c.at_end = !reads_.Next(postings);
  }
  for (; !c.at_end && std::memcmp(postings.record(), s_.vehicle, 9) == 0;
       c.at_end = !reads_.Next(postings)) {
    const char* p = postings.record();
    if (p[ps::kType.offset] != '2') continue;
    Best& b = best[std::string(p + 9, rt::kServiceWidth)];
    const std::string_view date(p + ps::kDate.offset, 8);
    const std::string_view seq(p + ps::kDaySequence.offset, 2);
    if (!LaterPosting(date, seq, b.date, b.sequence)) continue;
    b.date = std::string(date);
    b.sequence = std::string(seq);
    b.kmh = qv::sys::ReadDigits(p + ps::kReading.offset, 8);
  }
  for (auto& [service, b] : best) {
    if (b.date != "00000000") out.emplace(service, RoutineBase{std::move(b.date), b.kmh});
  }
  return out;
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
  while (reads_.Next(s_.lines)) {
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
  if (reads_.failed()) return Message(reads_.FailureText());
  return true;
}

}  // namespace qvman13
