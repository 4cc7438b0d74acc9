// File-system routines as the programs use them, on system (Windows) paths.
// Every routine maps its paths through MapPath. Results follow the platform
// routines the programs were written against: 0 for success, non-zero (the
// host's error number) for a failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::sys {

// 0 when the file (or folder) exists, non-zero otherwise. Trailing blanks of
// the name are ignored.
int FileExists(std::string_view win_path);

// Files kept elsewhere than the host file system (indexed files on a server)
// have no host file. Their keeper registers a hook that answers for them:
// -1 when a host path is not one of its files (the host file system answers),
// 0 when the file exists, any other value when it does not or cannot be told.
using ExistenceHook = int (*)(const std::string& host_path);
void SetExistenceHook(ExistenceHook hook);

// The keeper of indexed files may keep a file's connection, and its log
// beside it, after the file was closed; it registers a hook that ends them
// for a host path, which CopyFile, CopyFileNew, RenameFile and DeleteFile
// call for each file they name before they touch it.
using ReleaseHook = void (*)(const std::string& host_path);
void SetReleaseHook(ReleaseHook hook);

// 0 when the library that a loader would load for this name exists (".DLL"
// mapped as MapLibraryPath does). The menus' existence test.
int LibraryExists(std::string_view win_path);

// Copies a file, overwriting the target. The copy is written beside the target
// and renamed over it, so a reader never sees half a file.
int CopyFile(std::string_view from, std::string_view to);

// Copies a file to a name that must be new: EEXIST, and nothing written,
// when the target exists (also when another process creates it meanwhile).
// The copy appears under its name only when it is complete.
int CopyFileNew(std::string_view from, std::string_view to);

// Whether a file exists, for callers that act on "it is not there": 0 when
// it exists, ENOENT only when its folder could be read and holds no such
// name, any other error number when it cannot be told (the folder cannot be
// read, the share is away).
int CheckFileExists(std::string_view win_path);

// The process's current folder in the system's form ("C:", "C:\QV\PRG"),
// when it lies on a drive's folder; otherwise its host path.
std::string CurrentFolder();

// Creates one folder level. 0 also when it already exists as a folder.
int MakeFolder(std::string_view win_path);

// Makes the folder current (the programs' test that a folder can be reached).
// Sets CurrentDrive() to the path's drive when it names one.
int ChangeFolder(std::string_view win_path);

// Deletes a file (not a folder).
int DeleteFile(std::string_view win_path);

// Renames a file or folder. An existing target is never replaced: the rename
// fails and both files stay as they were.
int RenameFile(std::string_view from, std::string_view to);

// Whole files on host paths (tools and outside programs that name host files,
// and the platform's own readers). Each answers 0 or the host's error number.
// ReadHostFile reads every byte; WriteHostFile replaces the file's contents
// (creating it, mode 0666 less the umask); AppendHostFile adds the bytes at
// the end in one write, so that lines that several processes append never
// interleave, and with `sync` puts them on the disk before it answers 0.
int ReadHostFile(const std::string& host_path, std::string* bytes);
// A file from outside the system: read only when it is a regular file (not
// through a link, not a FIFO or device) of at most `limit` bytes, checked
// before the read (Env::ReadRegularFile).
int ReadRegularHostFile(const std::string& host_path, std::size_t limit, std::string* bytes);
int WriteHostFile(const std::string& host_path, std::string_view bytes);
int AppendHostFile(const std::string& host_path, std::string_view bytes, bool sync);

// Takes every access away from other accounts (the permission bits for
// "others") on a data file and the companions its storage keeps beside it
// (the "-wal" and "-shm" files of an indexed file); the owner's and the
// group's bits stay. A file that is not there, or is not this account's to
// change, is left as it is: the first error is answered, 0 otherwise.
int KeepFromOthers(std::string_view win_path);

// One entry of a folder scan.
struct FolderEntry {
  std::string name;        // the real name, as the host holds it
  std::string upper_name;  // upper-cased (Windows-1252 rules)
  bool is_folder = false;
  long long size = 0;      // bytes; 0 for a folder
};

// Lists a folder's entries whose names match `pattern` (* and ? wildcards)
// ignoring letter case, sorted by upper-cased name ("." and ".." are never
// listed). "*.*" lists every entry, names without a dot included. A missing
// folder gives an empty list. Programs open, copy, rename and delete by the
// real name.
std::vector<FolderEntry> ScanFolder(std::string_view win_folder,
                                    std::string_view pattern = "*");

// The same scan for a caller that tells the user when a folder cannot be
// read: `error` gets 0, or the host's error number (ENOENT for a missing
// folder), and the list is then empty.
std::vector<FolderEntry> ScanFolder(std::string_view win_folder, std::string_view pattern,
                                    int* error);

}  // namespace qv::sys
