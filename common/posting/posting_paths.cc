/*
 * Reads the data root once, then derives each file's path from it and hands that path to the
 * file's handle.
 */
#include "common/posting/posting_paths.h"

#include "common/data_paths.h"

namespace qv::posting {

void SetDataFilePaths(rf::RecordFile& ini, char* root50,
                      std::initializer_list<DataFilePath> paths) {
  common::ReadDataRoot(ini, root50);
  for (const DataFilePath& p : paths) {
    common::BuildDataPaths(root50, p.field, p.suffix);
    // All 100 bytes are passed, so the field must be at least that long.
    p.file->set_path(std::string_view(p.field, 100));
  }
}

}  // namespace qv::posting
