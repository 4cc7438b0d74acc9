/*
 * Describes an account's movement file to the record handler and builds the path that tells one
 * account's file from another's.
 */
#include "common/records/account_movement_record.h"

#include <string>

#include "common/data_paths.h"

namespace qv::records {

rf::FileDescriptor AccountMovementDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kAccountMovementSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kAccountMovementRecordLength;
  // The order here sets the key numbers 0 to 2; the flag true lets a key repeat.
  d.keys = {rf::Key({{movement::kDate, movement::kKeyWidth}}),
            rf::Key({{movement::kPerson, movement::kPersonWidth}}, true),
            rf::Key({{movement::kPerson, movement::kPersonWidth},
                     {movement::kDate, movement::kKeyWidth}},
                    true)};
  d.has_status_item = true;
  return d;
}

bool BuildMovementPath(const char* root50, std::string_view code6, char* path100) {
  if (code6.size() != 6) return false;
  for (char c : code6) {
    if (c < '0' || c > '9') return false;
  }
  // Code 000123 gives \QV\DTA\MN000123.DTA, its leading zeros kept.
  const std::string suffix = "\\QV\\DTA\\MN" + std::string(code6) + ".DTA";
  common::BuildDataPaths(root50, path100, suffix);
  return true;
}

}  // namespace qv::records
