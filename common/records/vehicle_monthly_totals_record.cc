/*
 * Describes the monthly totals file, one record per plate; its length is 17 + 12 x 67 = 821 bytes.
 */
#include "common/records/vehicle_monthly_totals_record.h"

namespace qv::records {

rf::FileDescriptor MonthlyTotalsDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kMonthlyTotalsSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kMonthlyTotalsRecordLength;
  d.keys = {rf::Key({{totals::kPlate, totals::kPlateWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
