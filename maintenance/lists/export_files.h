// The lists module's own files under C:\QV\TMP: the two CSV exports.
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qvman15 {

inline constexpr char kSchedulePath[] = "C:\\QV\\TMP\\AGENDA.CSV";
inline constexpr int kScheduleLength = 300;
inline constexpr char kFleetFuelPath[] = "C:\\QV\\TMP\\FROTA.CSV";

// AGENDA.CSV: line sequential, 300-character records, no status item.
qv::rf::FileDescriptor ScheduleFileDescriptor();

// Writes one line of an export (cut to the record, trailing blanks dropped).
void WriteExportLine(qv::rf::RecordFile& out, const std::string& line);

}  // namespace qvman15
