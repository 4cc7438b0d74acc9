// SearchService: turns a typed text into a pick list of services, in two
// passes over the services file (QVMAN03.DTA) opened for input:
//   * codes, from the first code not below the text's first 20 characters,
//     while a code's first n characters equal the text's, labelled
//     "CÓDIGO ÍTEM: ";
//   * descriptions, from the first description not below the text (its
//     `text_width` characters) followed by blanks, while a description's
//     first n characters equal the text's, labelled "DESCRIÇÃO: ".
// n is the position of the last non-blank character among the text's first
// 20; a text blank there finds nothing. Comparisons are byte for byte. A
// row's text is the label, the service code (20), one blank and as much of
// the description as the row's text width leaves. A 101st match places no
// row and ends the search (the description pass too) with the count "100".
// A pass that meets a status above "2" ends there; the first such status is
// handed back for the caller's message. A missing file finds nothing.
//
// The block's places and the row layout are the caller's; so is what the
// screen does next (the postings' "LE-PECA" or "D", the routine register's
// screen mode and "SHOW-GERAL").
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::search {

struct ServiceSearchLayout {
  int search_text;  // data-block offset of the search text
  int text_width;   // its width: 20, or 40 in the routine register
  int count;        // the 3-digit row count
  int list;         // the first row
  int row_width;    // bytes per row
  int row_code;     // the service code's offset in a row
  int row_text;     // the text's offset in a row
  int row_text_width;
  // Rows are cleared by the caller (the routine register keeps a sequence
  // "00" in each); otherwise every row is blanked and the count set "000".
  bool caller_clears = false;
};

// The postings' block: text 20 at 10095, count at 172, rows of 70 at 3095
// (text 50, code 20).
inline constexpr ServiceSearchLayout kPostingServiceRows{10095, 20, 172, 3095, 70, 50, 0, 50};
// The routine register's block: text 40 at 355, count at 395, rows of 82 at
// 398 (code 20, sequence 2, text 60).
inline constexpr ServiceSearchLayout kRoutineServiceRows{355, 40, 395, 398, 82, 0, 22, 60, true};

inline constexpr int kServiceSearchRows = 100;

struct ServiceSearchResult {
  int rows = 0;
  bool failed = false;
  rf::Status failure;
};

ServiceSearchResult SearchService(rf::RecordFile& services, char* block,
                                  const ServiceSearchLayout& layout);

}  // namespace qv::search
