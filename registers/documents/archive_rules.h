// QVMAP17's rules: functions over document records, paths and plain values,
// with no form call and no data-block offset inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvmap17 {

// The type of a source path (its upper-cased 256 characters): the
// characters after the first ".", at most 4, stopping before a double quote
// and at the field's end, left-aligned and blank-padded. None when the path
// holds no "."; none too when what it takes holds a path separator or a
// control character, so that a type never chooses a folder.
std::optional<std::string> DocumentType(std::string_view upper256);

// The file a typed source path names: up to its first blank or NUL, blanks
// between double quotes belonging to the name and the quotes left out.
std::string SourceFileName(std::string_view typed256);

// DDMMYYYY as DD/MM/YYYY, by slicing.
std::string SlashedDate(std::string_view ddmmyyyy);

// The 132-column lines of the document list.
std::string DocumentListHeading();
std::string DocumentListLine(const char* document);

// The browse mask of a folder in the system's form: the folder, "*.*" right
// behind its last non-blank character and a NUL byte, blank-filled to 256.
std::string BrowseMask(std::string_view folder);

}  // namespace qvmap17
