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
//   * a relative path    -> relative to the process's current folder;
//   * backslashes become slashes; letter case is kept as written.
//
// $QV_HOME (the workstation root) defaults to the process's current folder at
// the first call when it is not set.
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

// Host path of a system path. Trailing blanks of the field are ignored.
std::string MapPath(std::string_view win_path);

// Host path of a library named with or without ".DLL" (any letter case).
std::string MapLibraryPath(std::string_view win_path);

// Host path of an executable named with or without ".EXE" (any letter case).
std::string MapExecutablePath(std::string_view win_path);

// The drive a path without a drive letter lies on: the drive of the last folder
// made current through ChangeFolder, else $QV_CURRENT_DRIVE, else "C".
char CurrentDrive();

// Drops cached settings so that tests can change the environment between cases.
void ResetPathSettings();

// The one check for a file name built from record data (an item code, an
// account code, a document name). It refuses: an empty or all-blank name,
// path separators (/ and \), a drive colon, "..", "." alone, control
// characters (below 32 and 127), the characters * ? " < > |, and names longer
// than 200 bytes. A refused name touches no file; `why` gets a message for the
// user ("Nome de arquivo inválido: " and the name).
bool CheckDataName(std::string_view name, std::string* why = nullptr);

}  // namespace qv::sys
