// The folder paths a file pick walks, in the system's form ("C:\QV\DOC").
// A pick starts from a mask field that the program fills with a folder and a
// file pattern ("C:\*.*", "C:\QV\DOC\*.PDF"), lists that folder, lets the user
// go down into its folders and up again, and hands back the full path of the
// file picked. These rules are kept apart from the widgets so that they read,
// and are tested, as plain text rules.
//
//   mask    - the path ends at a zero byte when the field holds one;
//             trailing blanks are ignored. Its last component (after the
//             last "\" or "/", or after "X:") is the pattern, "*.*" when it
//             is empty; what comes before is the folder.
//   folder  - a root ("X:\", "\\host\share", "\" for the current drive's root,
//             "/" for a host path) followed by folder names; "." steps are
//             dropped and ".." goes up one folder, never above the root, as
//             the path mapping resolves them (platform/sys/paths.h). "X:" and
//             "X:QV" are taken from the drive's root, as the mapping takes
//             them. A folder without a root is relative to the process's
//             current folder; "" is that folder itself.
//   up      - the parent of a folder; a root has none.
//   child   - a folder and a name joined by one "\" ("/" below a host path).
#pragma once

#include <string>
#include <string_view>

namespace qv::forms_qt {

struct BrowseMask {
  std::string folder;   // in normal form (NormalFolder)
  std::string pattern;  // "*.*" when the mask names none
};

BrowseMask SplitMask(std::string_view mask);

// The folder with its root written out and its "." and ".." steps resolved.
std::string NormalFolder(std::string_view folder);

// True when the folder starts at a root (a drive, a share, "\" or "/"); one
// that does not lies in the process's current folder.
bool HasRoot(std::string_view folder);

// True when the folder (normal form) names no folder below its root: a root,
// or "" (a relative folder has a parent only while it names folders).
bool IsRootFolder(std::string_view folder);

// The parent of a folder in normal form; a root is its own parent.
std::string ParentFolder(std::string_view folder);

// The last folder name of a folder in normal form ("DOC" for "C:\QV\DOC"),
// "" for a root.
std::string FolderName(std::string_view folder);

// The path of `name` inside `folder` (normal form).
std::string ChildPath(std::string_view folder, std::string_view name);

}  // namespace qv::forms_qt
