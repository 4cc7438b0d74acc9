/*
 * Puts a record file status into words for error messages. The status text always comes first, and
 * an explanation in brackets follows when one is known.
 */
#include "tools/qvdata/commands.h"

namespace qv::qvdata {

std::string StatusText(rf::Status status) {
  struct Meaning {
    const char* status;
    const char* words;
  };
  static constexpr Meaning kMeanings[] = {
      {rf::st::kDuplicateKey, "duplicate key"},
      {rf::st::kNotFound, "record not found"},
      {rf::st::kIoError, "input/output error"},
      {rf::st::kMissingFile, "no such file"},
      {rf::st::kModeNotAllowed, "open mode not allowed for this file"},
      {rf::st::kDescriptorMismatch, "the record length or keys differ from the file's"},
      {rf::st::kAlreadyOpen, "file already open"},
  };
  std::string text = "status " + status.text();
  // The table is searched before the runtime error is looked at, so a status listed here gets its
  // general words even if it also carries a runtime error.
  for (const Meaning& m : kMeanings) {
    if (status.is(m.status)) return text + " (" + m.words + ")";
  }
  switch (status.runtime_error()) {
    case rf::rt::kRecordLocked:
      return text + " (record locked)";
    case rf::rt::kFileLocked:
      return text + " (file locked)";
    case rf::rt::kNoPermission:
      return text + " (permission denied)";
    case rf::rt::kNoFolder:
      return text + " (no such folder)";
    case rf::rt::kCorrupt:
    case rf::rt::kBadIndexedFile:
      return text + " (not a readable data file)";
    // With no words for it, the bare status text still identifies the failure.
    default:
      return text;
  }
}

}  // namespace qv::qvdata
