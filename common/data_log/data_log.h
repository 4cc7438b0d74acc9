// A log file under the data root that several workstations append lines to
// (the audit log, the payables record): the data root read from QVMAN.INI,
// the log's folder made when missing, and the line written with one write to
// a descriptor opened for appending, so that lines from several processes
// never interleave; with `sync` the data is on disk before the call returns.
// A symbolic link at the log's path is never written through: the line is
// not written (1), and the file the link names stays as it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::common {

// `folder_suffix` and `file_suffix` follow the data root (\QV\LOG and
// \QV\LOG\QVMANAU.LOG). Returns 0, or 1 when the line was not written whole.
int AppendDataLog(rf::RecordFile& ini, char* root50, std::string_view folder_suffix,
                  std::string_view file_suffix, const std::string& line, bool sync);

}  // namespace qv::common
