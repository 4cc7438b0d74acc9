// Options "1" and "2": the items in code order, with the item selection of
// the form, their stock (and for "2" the entries, exits, daily exits average
// and days of stock) summed over the selected garages; one line each on the
// spool, which is then handed to the print program.
//
// A status above "2" on the item file ends the pass as its end would; the
// list is still handed over, and the form then says why. A failed read never
// lends the previous item: the record area is cleared before every read.
#include <cstring>

#include "common/ledger/days_since.h"
#include "common/records/item_record.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/rules.h"
#include "platform/sys/dates.h"

namespace qvman15 {

namespace {

namespace it = qv::records::item;
using qv::rf::OpenMode;
using qv::rf::RecordFile;

// Reads the items in code order and hands each selected one to `line`.
template <class MakeLine>
void ItemPass(RecordFile& items, const ItemSelection& sel, qv::listing::PassFailure& run,
              ListPage& page, MakeLine line) {
  run.Keep(items.Open(OpenMode::kInput));
  if (!items.is_open()) return;
  for (;;) {
    std::memset(items.record(), ' ', items.record_length());
    const qv::rf::Status s = items.ReadNext();
    if (!run.Keep(s) || !s.ok()) break;
    if (!ItemSelected(items.record(), sel)) continue;
    page.Detail(line(items.record()));
  }
  items.Close();
}

}  // namespace

void Lists::ListProducts() {
  qv::common::PrintSpool spool;
  if (!OpenSpool(spool)) return;
  ListPage page(spool, ProductHeader());
  page.Heading();
  qv::listing::PassFailure run;
  const ItemSelection sel{db()[kKindAboveZero], db()[kKindZero], std::string_view(db() + kCode, 20)};
  const char* flags = db() + kGarageFlags;
  ItemPass(s_.items, sel, run, page, [&](const char* item) {
    return ProductLine(item, GarageSum(item, flags, it::kGarageStock));
  });
  HandOff(spool, run);
}

// DIAS prints 0 when the daily average sum is zero: a figure of another item
// is never printed.
void Lists::ListStockTurnover() {
  qv::common::PrintSpool spool;
  if (!OpenSpool(spool)) return;
  ListPage page(spool, TurnoverHeader());
  page.Heading();
  qv::listing::PassFailure run;
  const ItemSelection sel{db()[kKindAboveZero], db()[kKindZero], std::string_view(db() + kCode, 20)};
  const char* flags = db() + kGarageFlags;
  const std::string today = qv::sys::Today();
  ItemPass(s_.items, sel, run, page, [&](char* item) {
    qv::ledger::DaysSince(item, today, /*count_digits=*/4);
    TurnoverFigures f;
    f.stock = GarageSum(item, flags, it::kGarageStock);
    f.entries = GarageSum(item, flags, it::kEnteredQuantity);
    f.exits = GarageSum(item, flags, it::kIssuedQuantity);
    f.daily_average = GarageSum(item, flags, it::kDailyIssueAverage);
    f.days = StockCoverDays(f.stock, f.daily_average);
    return TurnoverLine(item, f);
  });
  HandOff(spool, run);
}

}  // namespace qvman15
