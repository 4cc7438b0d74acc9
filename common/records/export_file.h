// ExportFile: the CSV exports the programs write under C:\QV\TMP (FROTA.CSV,
// MOV.CSV, ...) for the workstation's viewer. Line sequential, records of 500
// characters written without their trailing blanks and ended by CRLF, no
// status item: a failure on an export ends the program through the error
// report.
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kExportRecordLength = 500;

// The descriptor of one export, by the program's select name ("FROTA.CSV").
rf::FileDescriptor ExportFileDescriptor(std::string select_name);

}  // namespace qv::records
