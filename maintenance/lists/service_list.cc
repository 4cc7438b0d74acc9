// Option "4": the services in code order (or the one typed), each with its
// hour type read by key, its standard hours and their value at the hour
// type's rate. An hour type not on file prints "SEM CADASTRO " and a value of
// 0, never the rate of the hour type read before.
#include <cstring>

#include "common/records/service_record.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"

namespace qvman15 {

namespace sv = qv::records::service;
using qv::rf::OpenMode;

void Lists::ListServices() {
  qv::common::PrintSpool spool;
  if (!OpenSpool(spool)) return;
  ListPage page(spool, ServiceHeader());
  page.Heading();
  qv::listing::PassFailure run;
  qv::rf::RecordFile& services = s_.services;
  qv::rf::RecordFile& hours = s_.hours;
  run.Keep(services.Open(OpenMode::kInput));
  run.Keep(hours.Open(OpenMode::kInput));
  const std::string_view code(db() + kCode, 20);
  const bool one = code.find_first_not_of(' ') != std::string_view::npos;
  while (services.is_open() && !run.failed) {
    std::memset(services.record(), ' ', services.record_length());
    const qv::rf::Status s = services.ReadNext();
    if (!run.Keep(s) || !s.ok()) break;
    const char* service = services.record();
    if (one && std::memcmp(service, code.data(), 20) != 0) continue;
    const bool found =
        ReadByKey(hours, std::string_view(service + sv::kHourType, sv::kHourTypeWidth), run);
    if (run.failed) break;
    page.Detail(ServiceLine(service, found ? hours.record() : nullptr));
  }
  if (services.is_open()) services.Close();
  if (hours.is_open()) hours.Close();
  HandOff(spool, run);
}

}  // namespace qvman15
