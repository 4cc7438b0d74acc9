/*
 * Takes a service posting's inactive days, costs and count back out of the vehicle record in
 * memory; ReversalRun calls it between the locked read and the rewrite.
 */
#include "maintenance/services_reversal/rules.h"

#include "common/posting/reversal_figures.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"

namespace qvman11 {

namespace vh = qv::records::vehicle;
namespace ps = qv::records::posting;
using qv::sys::ReadDigits;
using qv::sys::Wide;

void SubtractServiceFromVehicle(char* v, const char* p) {
  const Wide days = ReadDigits(p + ps::kDayCount.offset, ps::kDayCount.width);
  const Wide total = ReadDigits(v + vh::kInactiveDays.offset, vh::kInactiveDays.width);
  // Compared first so the difference cannot go negative: 12 less 7 stores 5, 5 less 7 stores 0.
  qv::sys::StoreFloor(v + vh::kInactiveDays.offset, vh::kInactiveDays.width,
                      days >= total ? Wide(0) : total - days);
  qv::posting::SubtractPostingCosts(v, p);
  const qv::records::VehicleField counter =
      p[ps::kMaintenanceKind.offset] == '1' ? vh::kPreventiveCount : vh::kCorrectiveCount;
  // A counter already at 0 gives -1 here, which StoreFloor holds at zero.
  qv::sys::StoreFloor(v + counter.offset, counter.width,
                      ReadDigits(v + counter.offset, counter.width) - Wide(1));
}

}  // namespace qvman11
