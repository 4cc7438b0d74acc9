// Action "A": the pick list for the text typed on the general screen, through
// the shared vehicle search with the register's 49-byte rows.
#include "common/file_status/file_status.h"
#include "common/vehicle_search/vehicle_search.h"
#include "platform/sys/fields.h"
#include "registers/vehicles/register.h"

namespace qvman01 {

void VehicleRegister::SearchVehicle() {
  qv::common::VehicleListLayout layout;
  layout.text_offset = kSearchText;
  layout.count_offset = kListCount;
  layout.list_offset = kList;
  layout.row_width = kListRow;
  layout.display_width = kListText;
  layout.cut_run = 4;
  layout.rows = kListRowsUsed;
  layout.overflow_count = kListRowsUsed;
  qv::rf::Status failure;
  const int count = qv::common::FillVehicleList(s_.vehicles, db(), layout, &failure);
  if (!failure.ok()) {
    Message(qv::common::FileFailureText(failure, qv::common::FileStep::kRead));
    if (leaving()) return;
  }
  General(count == 0 ? kStateGeneral : kStateList);
}

}  // namespace qvman01
