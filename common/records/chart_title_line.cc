/*
 * Describes the title file as keyless text lines, leaving the path for its user to set.
 */
#include "common/records/chart_title_line.h"

namespace qv::records {

rf::FileDescriptor ChartTitleDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "GRAF1";
  d.organization = rf::Organization::kLineSequential;
  d.record_length = kChartTitleLineLength;
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
