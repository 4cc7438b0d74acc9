// Damage to a local indexed file, made behind the handler's back: one entry
// of an index made to point at another record, as a flipped bit in an index
// page does, or one stored record's bytes changed under its checksum. For the
// tests of what the handler, the data-file tool and the programs make of
// such damage.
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

// In the local indexed file at `db_path`, changes one byte (the last) of the
// stored record that comes `n`-th (from 0) in prime-key order, its checksum
// left as it was: every read of that record then answers damage. False with
// a reason when the file holds fewer records.
bool DamageStoredRecord(const std::string& db_path, int n, std::string* why);

}  // namespace qv::testing
