// The payables listings' data block as QVMAP06 starts it: blanks, then the
// initial values of every field (zeros in the ranges and selection items,
// "0" in every flag, blank message, export path and report title).
#pragma once

namespace qvmap06 {

void InitialBlock(char* block343);

}  // namespace qvmap06
