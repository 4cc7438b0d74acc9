// Creating the shared data files a program needs before it uses them.
#pragma once

#include <initializer_list>
#include <span>

#include "platform/recfile/recfile.h"

namespace qv::common {

// For each file in order: when nothing exists at its path, opens it for update
// (manual locking), which creates it empty with its keys, and closes it. An
// existing file is never opened here, so it is never touched. Statuses are
// left in each file's status and not acted on; nothing is shown, also when a
// creation fails.
void CreateMissingFiles(std::span<rf::RecordFile* const> files);
void CreateMissingFiles(std::initializer_list<rf::RecordFile*> files);

}  // namespace qv::common
