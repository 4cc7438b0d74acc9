// Records laid out before a run and read back after it, through the
// record-file handler itself, so that a test sees exactly what a program
// would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::testing {

// Writes the records into the indexed file at `path` (a system or a host
// path), creating it when it is missing. Throws when a write fails: a test
// that cannot lay out its starting state must not go on.
void PutRecords(const rf::FileDescriptor& d, std::string_view path,
                const std::vector<std::string>& records);

// The same, the file made anew first (an open for output), so that it holds
// exactly these records afterwards, on either backend.
void ReplaceRecords(const rf::FileDescriptor& d, std::string_view path,
                    const std::vector<std::string>& records);

// Every record of the indexed file at `path` in prime-key order; empty when
// the file is not there or does not open.
std::vector<std::string> ReadRecords(const rf::FileDescriptor& d, std::string_view path);

// A digit field of `width` from a whole number, with leading zeros.
std::string Digits(long long value, int width);

}  // namespace qv::testing
