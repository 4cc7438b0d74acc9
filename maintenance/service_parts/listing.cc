// IMPRIME_RELACAO (action "P"): the items of the service, in item-code order,
// on the print spool: a page is the column heading and at most 61 item lines
// (the counter passing 60 ends it). An item no longer on the item register
// prints "ITEM REMOVIDO DO CADASTRO". When no relation has a key above the
// service's, nothing is printed and the print program is not called. A read
// that fails ends the listing there; what was printed is handed over and the
// message says why.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "maintenance/service_parts/rules.h"
#include "maintenance/service_parts/service_parts.h"
#include "platform/sys/text.h"

namespace qvman33 {

namespace rec = qv::records;
namespace si = qv::records::service_item;

bool ServiceParts::IMPRIME_RELACAO() {
  qv::rf::RecordFile& items = s_.items;
  qv::rf::RecordFile& relations = s_.relations;
  items.Open(qv::rf::OpenMode::kInput);
  relations.Open(qv::rf::OpenMode::kInput);
  auto close = [&] {
    items.Close();
    relations.Close();
  };
  std::memset(relations.record(), ' ', rec::kServiceItemRecordLength);
  std::memcpy(relations.record(), service(), si::kServiceWidth);
  const qv::rf::Status started =
      relations.is_open() ? relations.Start(qv::rf::Relation::kGreater) : relations.status();
  if (!started.ok()) {
    close();
    if (started.invalid_key()) return true;
    return Message(qv::common::FileFailureText(started, qv::common::FileStep::kRead));
  }
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    close();
    return Message(qv::common::kSpoolBusyText);
  }
  qv::common::LineCounter counter(60);
  std::string failure;
  const std::string removed = qv::sys::FromUtf8("ITEM REMOVIDO DO CADASTRO") + std::string(25, ' ');
  bool heading = true;
  for (;;) {
    if (heading) {
      counter.Set(0);
      spool.line().Bytes(0, HeadingLine());
      spool.Write(1);
      heading = false;
    }
    const qv::rf::Status next = relations.ReadNext();
    if (next.at_end()) break;
    if (!next.ok()) {
      failure = qv::common::FileFailureText(next, qv::common::FileStep::kRead);
      break;
    }
    const char* relation = relations.record();
    if (std::memcmp(relation, service(), si::kServiceWidth) != 0) break;
    std::memset(items.record(), ' ', rec::kItemRecordLength);
    std::memcpy(items.record(), relation + si::kItem, si::kItemWidth);
    items.set_key_of_reference(rec::kItemKeyCode);
    const qv::rf::Status item = items.is_open() ? items.ReadKey() : items.status();
    if (!item.ok() && !item.invalid_key()) {
      failure = qv::common::FileFailureText(item, qv::common::FileStep::kRead);
      break;
    }
    const char* description =
        item.ok() ? items.record() + rec::item::kDescription.offset : removed.data();
    spool.line().Bytes(0, ItemLine(relation, description));
    spool.Write(1);
    if (counter.Add(1)) {
      spool.WritePage();
      heading = true;
    }
  }
  s_.return_code = spool.HandOff();
  close();
  if (!failure.empty()) return Message(failure);
  return true;
}

}  // namespace qvman33
