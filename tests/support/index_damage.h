// Damage to an index of a local indexed file, made behind SQLite's back: one
// entry of an index made to point at another record, as a flipped bit in an
// index page does. For the tests of what the handler and the data-file tool
// make of such damage.
#pragma once

#include <string>
#include <string_view>

namespace qv::testing {

// In the local indexed file at `db_path` (no program may have it open; its
// log written back), makes the entry of index `index` (qv_key<N>) whose key
// value is `key` and that points at row `from_row` point at row `to_row`
// instead. Both rows must be 2 to 127 (one byte each in the entry). False
// with a reason when the entry is not found.
bool RepointIndexEntry(const std::string& db_path, const std::string& index, std::string_view key,
                       int from_row, int to_row, std::string* why);

}  // namespace qv::testing
