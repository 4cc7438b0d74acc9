/*
 * Settles which shape a file is handled with. Describe goes by the stored shape even when the
 * options carry one; ResolveShape lets the options win and then leaves the file unread.
 */
#include "tools/qvdata/commands.h"
#include "tools/qvdata/key_text.h"
#include "tools/qvdata/stored_shape.h"

namespace qv::qvdata {

bool Describe(const Options& options, std::ostream& out, std::string* why) {
  rf::FileDescriptor shape;
  if (!ReadStoredShape(options.file, &shape, why)) return false;
  out << FormatShape(shape);
  return true;
}

bool ResolveShape(const Options& options, rf::FileDescriptor* shape, std::string* why) {
  if (options.has_shape) {
    *shape = options.shape;
    return true;
  }
  return ReadStoredShape(options.file, shape, why);
}

}  // namespace qv::qvdata
