// Internal: the bytes that cross the sign-on channel. One question per
// connection: the asker sends the tag and the user name as its command line
// gave it (ten bytes, Windows-1252, blank-filled); the main program answers
// one byte.
#pragma once

namespace qv::signon::wire {

inline constexpr char kTag[4] = {'Q', 'V', 'S', '1'};
inline constexpr int kUserWidth = 10;
inline constexpr int kQuestionLength = 4 + kUserWidth;
inline constexpr char kConfirmed = 'S';
inline constexpr char kRefused = 'N';
// How long either side waits for the other's bytes on a connection.
inline constexpr int kTimeoutSeconds = 5;

}  // namespace qv::signon::wire
