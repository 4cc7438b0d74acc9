// Unpacking an update batch into the program folder, all or nothing.
//
// The archive's format is found from its bytes (RAR, zip, 7z, tar, ...).
// Only regular files are taken, each flattened to its base name (the unpacker's
// "e" command); folder entries carry nothing and are passed over. The batch
// is refused as a whole, and no file of the target changes, when any entry
//   * is a link (symbolic or hard), a device, a fifo or a socket;
//   * names an absolute path, a drive, or a ".." step (it was made to land
//     outside the folder it is unpacked into);
//   * flattens to an empty name, ".", "..", a name with a control character or
//     one that the name check of data names refuses;
//   * flattens to the name of an earlier entry;
//   * cannot be read whole.
// Every file is first written under a temporary name in the target folder;
// only when all are written are they renamed over the old files, and a rename
// that fails puts back the files already replaced. A library
// or program in use is therefore never rewritten in place: a process that has
// the old file mapped keeps it, and the next load finds the new one.
#pragma once

#include <string>
#include <vector>

namespace qv::unpack {

// The names the unpacker stages its files under in the target folder, and
// the old files while they are replaced. An unpacker that was killed leaves
// them behind; the next set-up removes them.
inline constexpr char kStagingPrefix[] = ".qvunrar-";

struct UnpackOptions {
  bool upper_case = false;  // -cu: names upper-cased (see UpperCaseName)
  bool replace = true;      // -y: replace existing files; without it one refuses the batch
  // The bound on what a batch may unpack to: the sizes its entries declare
  // added up, and that sum against the archive's own size. An archive past
  // either is refused before a file is written (a sparse entry counts with
  // its whole size); an entry that writes past the size it declared is
  // refused as well. UnpackLimits() reads them from the settings.
  long long max_total_bytes = 1ll << 30;
  long long max_ratio = 200;
};

// The limits of the settings QV_UNPACK_MAX_BYTES (default 1 GiB) and
// QV_UNPACK_MAX_RATIO (default 200), on the defaults of `options`.
UnpackOptions UnpackLimits(UnpackOptions options = {});

struct UnpackResult {
  bool ok = false;
  std::vector<std::string> written;  // the names placed, in archive order
  std::string why;                   // on a refusal: what was refused (UTF-8)
};

// Unpacks the archive (host path) into the folder (host path).
UnpackResult UnpackBatch(const std::string& archive, const std::string& target_folder,
                         const UnpackOptions& options);

// The name an entry path flattens to, "" when the entry is refused (see above;
// `why` gets the reason).
std::string FlattenEntryName(const std::string& entry_path, std::string* why);

// -cu: the name upper-cased by the Windows-1252 rules, keeping in lower case
// what the build installs in lower case: a ".so" extension (also followed by
// version numbers, ".so.1"), a ".qvf" extension and the "lib" prefix of a
// shared library ("libfoo.so").
std::string UpperCaseName(const std::string& name);

}  // namespace qv::unpack
