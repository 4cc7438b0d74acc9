// The set-up form's data block: the screen definition C:\QV\PRG\QVMANSC
// (QVMANSC.qvf), version 11, 111 bytes. Procedures: "INI-TELA" shows the
// update screen and returns at once; "CAMINHO" asks for the server path.
#pragma once

namespace qvmansc::screen {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMANSC";
inline constexpr unsigned kVersion = 11;
inline constexpr int kSize = 111;
inline constexpr char kLeaveCode = '0';  // never examined; a failed call sets it

inline constexpr int kAction = 0;  // set by the form, never examined
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 60;
inline constexpr int kServerPath = 61;
inline constexpr int kServerPathWidth = 50;

}  // namespace qvmansc::screen
