// The start-up paths of the postings and the reversals: the data root read
// from C:\QV\PRG\QVMAN.INI, then each shared file's path built under it into
// the program's 100-byte field and set on its handle.
#pragma once

#include <initializer_list>

#include "platform/recfile/recfile.h"

namespace qv::posting {

struct DataFilePath {
  char* field;         // the program's 100-byte path item
  const char* suffix;  // "\QV\DTA\QVMAN01.DTA", ...
  rf::RecordFile* file;
};

void SetDataFilePaths(rf::RecordFile& ini, char* root50, std::initializer_list<DataFilePath> paths);

}  // namespace qv::posting
