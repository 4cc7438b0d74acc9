// The rules of the batch recalculation, over plain values: what it says at
// the end about the vehicles it passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvman01 {

// "Registro bloqueado: " and the plates passed over (Windows-1252, as stored),
// each without its trailing blanks, separated by ", ", as many whole plates as
// a message field of `width` characters holds; an empty text when there are
// none. The result is UTF-8, ready for the message call.
std::string PassedOverText(const std::vector<std::string>& plates, int width);

}  // namespace qvman01
