#include "common/posting/posting_service.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/file_status/file_status.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/read_copy.h"
#include "common/records/service_record.h"
#include "common/service_search/service_search.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::posting {

namespace sv = records::service;

int SearchPostingService(rf::RecordFile& services, dialog::Dialog& dialog) {
  const search::ServiceSearchResult found =
      search::SearchService(services, dialog.data(), search::kPostingServiceRows);
  const int rows = found.rows;
  if (found.failed) {
    dialog.ShowMessage(common::FileFailureText(found.failure, common::FileStep::kRead));
    if (dialog.error_code() != 0) return rows;
  }
  if (rows == 0) {
    dialog.set_action('D');
  } else {
    dialog.CallDialog("LE-PECA");
  }
  return rows;
}

bool ReadPostingService(rf::RecordFile& services, dialog::Dialog& dialog, char* copy) {
  records::ClearServiceCopy(copy);
  return ReadIntoCopy(services,
                      std::string_view(dialog.data() + kServiceCodeOffset, sv::kCodeWidth), dialog,
                      "Serviço não cadastrado", nullptr, copy);
}

}  // namespace qv::posting
