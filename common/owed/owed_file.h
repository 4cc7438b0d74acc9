// The file of owed calls, \QV\DTA\QVPEND.DTA under the data root, and the
// making of the calls it holds (owed_calls.h says when). Inside common/owed.
//
// One record of 400 bytes per owed call:
//   0   32  the call's id: the time it was owed (20 digits, microseconds) and
//           12 random hexadecimal digits; the prime key, so calls are made in
//           the order they were owed
//   32   1  state: "0" owed, "1" being made (a callee that cannot be asked),
//           "2" held by its owner (HeldCall)
//   33   8  the date it was owed, YYYYMMDD
//   41   6  the time, HHMMSS
//   47  30  the program's system path
//   77   1  the number of items (1 to 4)
//   78  12  each item's length, 3 digits
//   90 310  the items' bytes, one after the other
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/owed/owed_calls.h"
#include "platform/recfile/recfile.h"

namespace qv::common::owed {

inline constexpr int kRecordLength = 400;
inline constexpr int kIdWidth = 32;
inline constexpr int kState = 32;
inline constexpr int kDate = 33;
inline constexpr int kTime = 41;
inline constexpr int kProgram = 47;
inline constexpr int kProgramWidth = 30;
inline constexpr int kCount = 77;
inline constexpr int kLengths = 78;
inline constexpr int kItems = 90;
inline constexpr int kItemsWidth = 310;
inline constexpr int kMaxItems = 4;

inline constexpr char kOwed = '0';
inline constexpr char kBeingMade = '1';
inline constexpr char kHeld = '2';

rf::FileDescriptor Descriptor();

// The data root, read from QVMAN.INI as every program reads it.
std::string DataRoot();
// System paths under `root` (its 50 characters): the file, the lock of the
// makers, a holder's lock.
std::string FilePath(const std::string& root);
std::string MakersLockPath(const std::string& root);
std::string HolderLockPath(const std::string& root, std::string_view id);

std::string NewId();

// The record of `call` in state `state`; false when the call does not fit.
bool BuildRecord(const OutsideCall& call, std::string_view id, char state, char* record);

// Writes the record, or replaces the one of its id: in the open run, or
// alone. False when it did not take effect.
bool StoreRecord(const std::string& root, const char* record);

// With the makers' lock held, makes the calls of `ids` that are still owed,
// in their order, and deletes the records of those ended. Returns the
// return code of the last call made (`rc` when none was made).
int MakeOwed(const std::string& root, const std::vector<std::string>& ids, int rc);

// The start's settling: the same for every record of the file, leaving
// alone those whose holder lives; a callee that can be asked is asked first,
// and a call found being made is not made again: its text goes to
// `missing`. A failure of the file while its records are read ends the
// reading: the records read are settled and the file-failure text goes to
// `missing` last.
void SettleFile(const std::string& root, std::vector<std::string>* missing);

// Makes `call` as today, unrecorded (a call that does not fit a record).
int CallNow(const OutsideCall& call);

}  // namespace qv::common::owed
