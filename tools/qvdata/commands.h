// The five commands of qvdata. Each returns false with `why` (the message
// after "qvdata: ") when a file operation or the data fails; a status is
// named as "status 22 (duplicate key)".
#pragma once

#include <ostream>
#include <string>

#include "platform/recfile/recfile.h"
#include "tools/qvdata/options.h"

namespace qv::qvdata {

// Creates the file empty with the given shape, replacing any file there.
bool Create(const Options& options, std::string* why);

// Writes one record per line of the text file, after checking that no line
// is longer than the record. Indexed and line files take the lines in order;
// a relative file takes line N as record N, and an empty line leaves that
// slot empty. The file is created when missing, re-created first with --new.
// The first refused write ends the load; the lines before it stay written.
bool Load(const Options& options, std::string* why);

// Writes the file's records, one a line: an indexed file in the order of key
// --by (records with equal keys in the order they were written), a relative
// file by record number (an empty slot as an empty line), a line file in its
// order.
bool Dump(const Options& options, std::ostream& out, std::string* why);

// Reads every record of an indexed file and prints one line
// "damaged <prime key>" for each record that fails the handler's checks (its
// checksum, or key bytes that disagree with its keys), in prime key order;
// false when there is any (or the file cannot be read).
bool Check(const Options& options, std::ostream& out, std::string* why);

// Prints the shape stored in an indexed file, in FormatShape's lines.
bool Describe(const Options& options, std::ostream& out, std::string* why);

// The shape to open the file with: the one given on the command line, else
// the one stored in the file.
bool ResolveShape(const Options& options, rf::FileDescriptor* shape, std::string* why);

// "status 35 (no such file)".
std::string StatusText(rf::Status status);

}  // namespace qv::qvdata
