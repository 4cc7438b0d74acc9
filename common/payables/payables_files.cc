/*
 * Ties five record files to one data root and opens and closes them as a set, titles for update
 * and the other four for input only. SetPaths has to come before Open, which works on the paths
 * set there.
 */
#include "common/payables/payables_files.h"

#include <cstring>

#include "common/missing_files.h"
#include "common/records/payable_title_record.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"

namespace qv::common {

namespace rec = qv::records;

PayablesFiles::PayablesFiles()
    : titles(rec::PayableTitleDescriptor()),
      persons(rec::PersonFileDescriptor()),
      histories(rec::HistoryTextDescriptor()),
      links(rec::LinkTextDescriptor()),
      cost_centres(rec::CostCentreDescriptor()) {
  std::memset(paths_, ' ', sizeof paths_);
}

void PayablesFiles::SetPaths(const char* root50) {
  const struct {
    const char* suffix;
    rf::RecordFile* file;
  } files[] = {{rec::kPayableTitleFileSuffix, &titles},
               {rec::kPersonFileSuffix, &persons},
               {rec::kHistoryTextFileSuffix, &histories},
               {rec::kLinkTextFileSuffix, &links},
               {rec::kCostCentreFileSuffix, &cost_centres}};
  // A row's position is also its slot in paths_, so a sixth file needs a larger bound here too.
  for (int i = 0; i < 5; ++i) {
    BuildDataPaths(root50, paths_[i], files[i].suffix);
    files[i].file->set_path(std::string_view(paths_[i], kDataPathWidth));
  }
}

void PayablesFiles::Open() {
  // Comes before the input opens; titles is not in the list, so this call does not create it.
  CreateMissingFiles({&histories, &links, &cost_centres, &persons});
  titles.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  for (rf::RecordFile* f : {&persons, &histories, &links, &cost_centres}) {
    f->Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  }
}

void PayablesFiles::Close() {
  for (rf::RecordFile* f : {&titles, &persons, &histories, &links, &cost_centres}) {
    // Lets Close follow an Open that opened only some files.
    if (f->is_open()) f->Close();
  }
}

}  // namespace qv::common
