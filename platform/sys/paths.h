// Mapping of the system's Windows paths onto the host file system.
//
// Programs keep the paths they always used (C:\QV\PRG\QVMAN.INI, a data root
// followed by \QV\DTA\QVMAN01.DTA, \\server\share\QV, ...). This module is the
// one place where such a path becomes a host path:
//
//   * "X:\rest"          -> <drive X folder>/rest, where the drive X folder is
//                           $QV_DRIVE_X when set, else $QV_HOME/X;
//   * "\\host\share\rest"-> $QV_UNC_<HOST>_<SHARE> when set, else
//                           $QV_HOME/UNC/host/share/rest;
//   * "\rest" (no drive) -> the current drive (see CurrentDrive) and rest;
//   * "/rest"            -> a host path, returned unchanged (tests and tools
//                           name host files directly);
//   * a relative path    -> relative to the process's current folder;
//   * backslashes become slashes; letter case is kept as written;
//   * "." and ".." steps are resolved as the system resolves them: ".." goes
//     up one folder and stops at the root of the drive or the share, so
//     "C:\..\..\X.DTA" is C:\X.DTA and "\\host\share\..\X" is the share's X
//     (a host or share named "." or ".." lies below $QV_HOME/UNC). A path
//     without such a step keeps its bytes. Host and relative paths are not
//     resolved: they are the caller's own.
//
// Drive letters ignore case: "c:\qv" lies in the folder and under the setting of
// drive C. "C:" alone and "C:QV" are taken from the drive's root.
//
// The setting name of a server share is QV_UNC_ + host + "_" + share, both
// upper-cased, with every byte other than A-Z and 0-9 written as "_":
// \\srv-01\dados is QV_UNC_SRV_01_DADOS. Its value is the host folder that
// stands for the share; the rest of the path goes below it. Without the
// setting the share is $QV_HOME/UNC/host/share, host and share as written.
//
// Settings are read through Setting (env.h). $QV_HOME (the workstation
// root) is read at the first call: when it is not set it is the process's
// current folder then, and a relative value is taken from that folder. The
// drive and share settings name absolute host folders. Paths are kept as
// bytes: no character set conversion is made.
//
// Library and executable names are mapped only where the caller says the
// path names one: MapLibraryPath turns "C:\QV\PRG\QVMAN08" or
// "C:\QV\PRG\QVMAN08.DLL" into ".../QVMAN08.so", MapExecutablePath turns
// "C:\QV\PRG\QVMAP00.EXE" into ".../QVMAP00". A plain MapPath never touches an
// extension, so C:\QV\PRG\QV.DLL copied as an image stays a plain file.
#pragma once

#include <string>
#include <string_view>

namespace qv::sys {

// Host path of a system path. The path ends at a zero byte when the field
// holds one, and trailing blanks are ignored.
std::string MapPath(std::string_view win_path);

// Host path of a library named with or without ".DLL" (any letter case).
std::string MapLibraryPath(std::string_view win_path);

// Host path of an executable named with or without ".EXE" (any letter case).
std::string MapExecutablePath(std::string_view win_path);

// The drive a path without a drive letter lies on: the drive of the last folder
// made current through ChangeFolder, else $QV_CURRENT_DRIVE, else "C".
char CurrentDrive();

// Makes `drive` (a letter, either case) the current drive. ChangeFolder calls
// it; anything but a letter is ignored.
void SetCurrentDrive(char drive);

// Drops cached settings ($QV_HOME is read again at the next call) and forgets
// the drive of the last ChangeFolder, so that tests can change the environment
// between cases. The other settings are read at every call.
void ResetPathSettings();

// The one check for a file name built from record data (an item code, an
// account code, a document name). It refuses: an empty or all-blank name,
// path separators (/ and \), a drive colon, "." and ".." as the whole name
// once its trailing blanks go (". " and ".. " are "." and ".." to the mapping),
// control characters (below 32 and 127), the characters * ? " < > |, and names
// longer than 200 bytes. A refused name touches no file; `why` gets a message
// for the user, in UTF-8: "Nome de arquivo inválido: " and the name.
bool CheckDataName(std::string_view name, std::string* why = nullptr);

}  // namespace qv::sys
