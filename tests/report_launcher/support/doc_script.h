// The worked script of a program's page under docs/, for the test that runs
// it as written.
#pragma once

#include <string>

namespace qv::doc_test {

// The first block of docs/<page> fenced as "```qvscript"; "" when the page
// has none.
std::string DocumentScript(const std::string& page);

}  // namespace qv::doc_test
