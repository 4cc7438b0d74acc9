// The path of an item's ledger file: the data root up to its first blank,
// "\QV\RAZ\", the item code up to its first blank (at most 20 characters) and
// ".DTA", in a 100-character field.
//
// The item code comes from a typed code or a supplier's invoice, so the part
// of it that names the file passes the one name check of the system
// (sys::CheckDataName) first: a code with a path separator, a drive colon, a
// control character, a character the host cannot hold in a name, or one that
// gives an empty name (blank, or beginning with a blank) is refused, and no
// path is built. A code the check accepts keeps its name: P-100 followed by
// blanks is \QV\RAZ\P-100.DTA.
#pragma once

#include <string>
#include <string_view>

namespace qv::ledger {

inline constexpr char kLedgerFolder[] = "\\QV\\RAZ\\";
inline constexpr char kLedgerExtension[] = ".DTA";

// The part of a 20-character item code that names its ledger: up to the first
// blank.
std::string_view LedgerName(std::string_view item_code20);

// Builds the ledger path of `item_code20` under the data root (50 characters)
// into `path100` (100 characters, blank-filled). Returns false when the name
// check refuses the code; `why` then holds the message for the user (UTF-8)
// and `path100` is left as it was.
bool BuildLedgerPath(const char* root50, std::string_view item_code20, char* path100,
                     std::string* why);

}  // namespace qv::ledger
