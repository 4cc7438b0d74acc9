/*
 * Describes the point file as keyless text lines; the path is not part of the descriptor.
 */
#include "common/records/chart_point_record.h"

namespace qv::records {

rf::FileDescriptor ChartPointDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "GRAF2";
  d.organization = rf::Organization::kLineSequential;
  d.record_length = kChartPointRecordLength;
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
