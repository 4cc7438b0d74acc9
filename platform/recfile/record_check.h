// What every indexed store checks about a stored record before it hands the
// record over: its length, its checksum, and that the bytes of each key
// inside the record are the key values the store keeps beside it.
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
// before its conversion) and each key's bytes inside it equal to the key
// values stored beside it (`keys`, one per key of the descriptor, in order);
// 9/041 otherwise.
Status CheckStoredRecord(const FileDescriptor& d, std::string_view record, bool has_sum,
                         std::int64_t sum, const std::string_view* keys);

}  // namespace qv::rf
