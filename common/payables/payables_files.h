// PayablesFiles: the five data files that the title entry and the
// settlement both keep open for their whole run, set up one way for both:
//   titles        MOVIMENTO  \QV\DTA\QVMAN15.DTA  for update (an open for
//                                                  update creates it empty)
//   persons       FORNECE    \QV\DTA\QVMAN12.DTA  input
//   histories     HISTORICO  \QV\DTA\QVMAN13.DTA  input
//   links         VINCULO    \QV\DTA\QVMAN18.DTA  input
//   cost_centres  CUSTO      \QV\DTA\QVMAN14.DTA  input
// The four registers are created empty when missing (CreateMissingFiles),
// before the opens. Open statuses are not acted on: a file that did not open
// answers every read with its status, which the programs never take as a
// record read. All opens use manual locking.
#pragma once

#include "common/data_paths.h"
#include "platform/recfile/recfile.h"

namespace qv::common {

struct PayablesFiles {
  PayablesFiles();

  // The five paths below the data root (50 characters).
  void SetPaths(const char* root50);
  // Creates the missing registers, then opens the five files.
  void Open();
  // Closes whichever is open; statuses not acted on.
  void Close();

  rf::RecordFile titles;
  rf::RecordFile persons;
  rf::RecordFile histories;
  rf::RecordFile links;
  rf::RecordFile cost_centres;

 private:
  char paths_[5][kDataPathWidth];
};

}  // namespace qv::common
