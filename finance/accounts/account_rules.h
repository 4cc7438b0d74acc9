// The rules of the operating-account register: functions over records and
// plain values, no form call and no data-block offset inside.
#pragma once

#include <string>
#include <string_view>

namespace qvmap21 {

// An account code names files only when it is six digits.
bool IsAccountCode(std::string_view code6);

// The account search's test: the description (30 bytes) sorts at or after
// the search text (30 bytes), byte by byte as unsigned codes. The text is a
// lower bound, not a prefix.
bool DescriptionQualifies(std::string_view description30, std::string_view search30);

// The account code as the listing prints it: up to five leading zeros
// blanked, the last digit always printed ("000123" -> "   123").
std::string EditedAccountCode(std::string_view code6);

// The notes file of an account: the data root up to its first blank, then
// \QV\DTA\HC, the code and .TXT, blank-filled to 100. False, `path100`
// untouched, when the code is not six digits.
bool BuildNotesPath(const char* root50, std::string_view code6, char* path100);

// The notes editor: the workstation setting QV_NOTES_EDITOR, or the host's
// text editor ("editor") when it is not set.
std::string NotesEditor();

}  // namespace qvmap21
