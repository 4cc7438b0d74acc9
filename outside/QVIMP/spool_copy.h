// What the print program keeps when it works unattended: a numbered copy of
// each spool handed to it, byte for byte, in the folder the setting
// QV_PRINT_DIR names (a host path, or a system path such as
// C:\QV\TMP\IMPRESSOS, which is the default). Copies are QVIMP-000001.LSP,
// QVIMP-000002.LSP, ...: the next number after the highest one there. A copy
// appears under its name only when it is complete, and two programs printing
// at once never take the same number.
#pragma once

#include <string>
#include <string_view>

namespace qvimp {

inline constexpr std::string_view kDefaultPrintFolder = "C:\\QV\\TMP\\IMPRESSOS";

// The host folder of the copies.
std::string PrintFolder();

// Keeps the copy; its host path in `kept`, or false with `why`.
bool KeepCopy(std::string_view bytes, std::string* kept, std::string* why);

// The same for the file at `host_path`, read a piece at a time and never
// held whole; *unreadable tells a file that could not be read (nothing is
// kept then) from a copy that could not be kept.
bool KeepCopyOfFile(const std::string& host_path, std::string* kept, std::string* why,
                    bool* unreadable);

}  // namespace qvimp
