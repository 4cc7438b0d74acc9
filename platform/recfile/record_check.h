// What every indexed store checks about a stored record before it hands the
// record over: its length, its checksum and, for the key it was found by,
// that the key's bytes inside the record are the key the index holds.
//
// A stored record carries the checksum of its bytes, written with it and
// compared at every read. A record that fails any of the checks is damaged
// data: the read answers 9/041 and the bytes never reach the record area, so
// a damaged record can be neither shown nor stored back over the right one.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::rf {

// The checksum of a record's bytes: 64 bits of a word-wise mix, as a signed
// integer so that both stores keep it in their integer column. Not a
// safeguard against anyone who means harm; it tells damaged bytes from data.
std::int64_t RecordSum(std::string_view bytes);

// "00" when `record` may be handed over: record_length bytes, a checksum
// equal to `sum` (unchecked when has_sum is false: a record of an older file
// before its conversion) and key `key`'s bytes inside it equal to
// `key_value` as the index gave it; 9/041 otherwise.
Status CheckStoredRecord(const FileDescriptor& d, int key, std::string_view key_value,
                         std::string_view record, bool has_sum, std::int64_t sum);

}  // namespace qv::rf
