#include "tools/qvdata/commands.h"

namespace qv::qvdata {

bool Create(const Options& options, std::string* why) {
  rf::RecordFile file(options.shape);
  file.set_path(options.file);
  // Open output is the handler's way of laying a file down afresh with this
  // shape, whatever stood at the path before.
  const rf::Status opened = file.Open(rf::OpenMode::kOutput);
  if (!opened.ok()) {
    *why = "open " + options.file + ": " + StatusText(opened);
    return false;
  }
  const rf::Status closed = file.Close();
  if (!closed.ok()) {
    *why = "close " + options.file + ": " + StatusText(closed);
    return false;
  }
  return true;
}

}  // namespace qv::qvdata
