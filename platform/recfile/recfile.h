// The record-file handler: indexed, relative and line-sequential files with the
// operations, open modes, lock modes and two-character statuses that every
// program of the system uses.
//
// A program declares each file once (FileDescriptor) and owns one RecordFile
// per declared file. The RecordFile holds the record area: reads fill it,
// writes take it, a failed read leaves it as it was, and it keeps its contents
// after a close.
//
// Indexed files
//   * one storage per data file at its mapped path (see backend.h); the prime
//     key and every alternate key are compared byte by byte; an alternate key
//     may be made of several byte ranges of the record (a split key);
//   * records with equal values of a duplicates key come back in the order
//     they took that value: a write, or a rewrite that changes the value,
//     puts the record after the others with it; a rewrite that keeps the
//     value keeps the record's place (on every other key too). "02" on a
//     write or rewrite means it gave a duplicates key a value another record
//     has; a rewrite that keeps the value answers "00";
//   * every stored record carries a checksum of its bytes, checked on every
//     read; a record whose bytes fail it, or whose key bytes disagree with
//     the key it was found by or the place the read looked in, is damaged:
//     the read answers 9/041 and leaves the record area as it was. The
//     position then stands on the damaged record, so the next read next or
//     previous goes on past it: a pass meets each damaged record once and
//     tells it from the end ("10"). A record found through a damaged index
//     entry leaves no position ("46" next);
//   * open for update creates a missing file empty, with its keys, status
//     "00"; it never empties an existing one, and two processes creating the
//     same file at once both succeed;
//   * open for input, update or extend checks the stored record length and
//     keys against the descriptor: "39" on a mismatch. Open for output
//     re-creates the file with this descriptor, whatever stood there before;
//   * start positions on the key of reference over a leading length, with the
//     relations equal, greater, not less, less and not greater; the next read
//     (next or previous) returns the record the start found, so a start "less"
//     followed by a read gives the last record below the value;
//   * read next / read previous move from the last record read (or found by a
//     start), so deleting the current record during a pass does not lose the
//     place; they follow the key of the last start or read by key (right after
//     the open: the key of reference, read next giving the first record and
//     read previous "10"). After "10", a failed start or a failed read by key
//     there is no position: read next and read previous give "46";
//   * an open for output holds the file alone: it gets 9/065 while another
//     open of the file exists, and other opens get 9/065 while it lasts;
//   * a close keeps the file's connection in the process, and the file's next
//     open in the process takes it up while the file at the path is the one
//     it opened, unchanged: what every open answers and sees is as with a new
//     connection, and the file's log stays beside it until the process ends
//     (docs/recfile.md, "Connections kept between opens");
//   * a file that is not an indexed data file gives 9/071, a missing folder
//     9/009 (open for input of a missing file or folder: "35"), no permission
//     9/037, a full disk 9/007, other failures of the storage "30".
//
// Record locks (manual lock mode, file open for update)
//   * a read with lock locks the record for this open; one locked record per
//     open: a new read with lock releases the previous one; unlock and close
//     release;
//   * a record locked by another open (in this process or another, on this
//     workstation or another) gives class "9" with error 68 at once to a read
//     with lock, a rewrite or a delete, and the operation has no effect; plain
//     reads are never refused. A lock dies with the process that holds it;
//   * a read next with lock that meets a locked record still moves past it,
//     so that a batch pass can skip it;
//   * a read with lock that fails keeps the lock this open held, and leaves
//     the record area as it was; a rewrite or delete keeps it too;
//   * inside a run (run.h) every record lock taken is held to the run's end:
//     unlock, a new read with lock and close release it only then;
//   * in automatic lock mode, and in input mode, reads take no record lock;
//     rewrites and deletes are refused all the same while another holder has
//     the record locked. Relative and line files take no record locks.
//
// Relative files hold fixed slots by record number (1, 2, ...): slot n lies at
// byte (n - 1) * (record_length + 2) of a plain file and holds the record
// followed by CR LF, or all zero bytes when the slot is empty. A read by key of
// an empty slot gives "23", a write on a present one "22", a write with record
// number 0 "24"; read next skips empty slots and sets the relative key. Open
// for update creates a missing file; open extend gives "37".
//
// Line-sequential files read LF or CRLF lines padded with blanks to the record
// length (a longer line gives its first N characters; an empty file gives "10"
// at once) and write lines without trailing blanks, ended by CR LF. Lines
// written are sent to the file in blocks, when the open's buffer is full and
// at close; a failure to send a block (a full disk) is the status of the
// write that sent it, of every later write and of the close. Write with advancing: before n lines = the line, CR, n LF;
// before a page = the line, CR, FF; after n lines = n LF, the line, CR; after
// a page = FF, the line, CR. Open for update gives "37"; open extend appends.
//
// Statuses of every kind: "41" open of an open file (it stays open as it
// was), "42" close of a closed file, "47" a read or start on a file not open
// for input or update, "48" a write on a file not open for output, update or
// extend, "49" a rewrite or delete on a file not open for update, "37" an
// open mode the kind does not allow, 9/004 an empty path, "30" a descriptor
// the handler cannot work with (no record length; an indexed file without a
// prime key, with a prime key allowing duplicates, or a key outside the
// record), and "30" for a symbolic link at the file's path, which no open
// follows.
//
// Durability: an operation on an indexed or relative file that returned "00"
// is in the file: a process killed right after it loses nothing, and no file
// is ever left unreadable. Inside a run (run.h) the operations land at the
// run's commit instead, all files together or none. A line file's lines are in the file once it is
// closed (a killed process loses those still in its buffer). QV_RECFILE_SYNC=full
// makes every operation that returned "00" durable against a power loss too,
// each line of a line file included (docs/settings.md).
//
// Files without a status item: a status whose first character is above "2"
// goes to the error report (SetErrorReport), which by default writes a line
// naming the file and the status on the standard error and ends the process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/status.h"

namespace qv::rf {

enum class Organization { kIndexed, kRelative, kLineSequential };
enum class OpenMode { kClosed, kInput, kOutput, kUpdate, kExtend };
enum class LockMode { kAutomatic, kManual };
enum class Relation { kEqual, kGreater, kNotLess, kLess, kNotGreater };

struct KeySegment {
  int offset = 0;
  int length = 0;
};

struct KeyDef {
  std::vector<KeySegment> segments;  // one range for a plain key, more for a split key
  bool duplicates = false;
  int length() const;
};

struct FileDescriptor {
  std::string select_name;  // the program's name for the file, for reports
  Organization organization = Organization::kIndexed;
  int record_length = 0;
  std::vector<KeyDef> keys;  // indexed: key 0 is the prime key, then the alternates
  bool has_status_item = true;
  // A line file that an open for output writes over in place and cuts at its
  // close, instead of emptying it at the open (sys::WriteMode::kOverwrite):
  // for a scratch file written again and again that nobody reads while it
  // is open (the print spool). A process killed meanwhile leaves the former
  // contents' tail after what it wrote.
  bool written_over = false;
};

// Convenience for declarations: Key({{0, 9}}), Key({{84, 6}, {0, 12}}, true).
KeyDef Key(std::vector<KeySegment> segments, bool duplicates = false);

// Line and page advances for WriteAdvancing (line files: exports, the spool).
struct Advancing {
  enum class When { kBefore, kAfter };  // the line is written before / after the advance
  When when = When::kBefore;
  int lines = 1;      // line feeds, when page is false
  bool page = false;  // a form feed instead of line feeds
};

class IndexedStore;  // backend.h
class RecordLocks;   // backend.h

class RecordFile {
 public:
  explicit RecordFile(FileDescriptor descriptor);
  ~RecordFile();  // closes an open file; the status is ignored
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The file's system path (a 100-character field or any text; trailing
  // blanks are ignored). Takes effect at the next open.
  void set_path(std::string_view win_path);
  const std::string& path() const { return path_; }
  const FileDescriptor& descriptor() const { return descriptor_; }

  Status Open(OpenMode mode, LockMode lock = LockMode::kManual);
  Status Close();
  // Closes like Close, but a failure never goes to the error report: the
  // close-all that runs when a program is unloaded looks at no status.
  Status CloseUnreported();
  bool is_open() const { return mode_ != OpenMode::kClosed; }
  OpenMode mode() const { return mode_; }

  // The record area: record_length bytes, blanks at construction.
  char* record() { return record_.data(); }
  const char* record() const { return record_.data(); }
  int record_length() const { return descriptor_.record_length; }
  // Copies `data` into the record area, cut or blank-filled to its length.
  void SetRecord(std::string_view data);
  std::string_view record_view() const { return {record_.data(), record_.size()}; }

  // Indexed: the key used by ReadKey, Start, ReadNext and ReadPrevious
  // (0 the prime key, then the alternates in declared order). A successful
  // open sets it to the prime key.
  void set_key_of_reference(int key) { key_of_reference_ = key; }
  int key_of_reference() const { return key_of_reference_; }
  // Relative: the record number used by ReadKey, Write, Rewrite and Delete,
  // and set by ReadNext.
  void set_relative_key(std::uint32_t n) { relative_key_ = n; }
  std::uint32_t relative_key() const { return relative_key_; }

  Status ReadNext(bool lock = false);
  Status ReadPrevious(bool lock = false);
  // Indexed: by the key of reference, whose value is taken from the record
  // area; the first of equal duplicates. Relative: by the relative key.
  Status ReadKey(bool lock = false);
  // Positions on the key of reference compared over its first `length` bytes
  // (0, or more than the key's length: the whole key), with the value taken
  // from the record area. Relative files: on the relative key.
  Status Start(Relation relation, int length = 0);
  Status Write();
  Status Rewrite();
  Status Delete();
  Status Unlock();
  // Line files: writes the record area (trailing blanks dropped) with the
  // given advance instead of the plain CRLF of Write.
  Status WriteAdvancing(const Advancing& advancing);

  Status status() const { return status_; }

 private:
  Status Finish(Status s);  // records the status; runs the error report
  std::string KeyBytes(int key, const char* rec) const;

  FileDescriptor descriptor_;
  std::string path_;
  std::string host_path_;
  std::vector<char> record_;
  OpenMode mode_ = OpenMode::kClosed;
  LockMode lock_mode_ = LockMode::kManual;
  int key_of_reference_ = 0;
  std::uint32_t relative_key_ = 0;
  Status status_;

  // Implementation state of the open file; defined in recfile.cc.
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The error report for files without a status item. The default writes
// "Erro de arquivo: <select name> <path> status <status>" on the standard error
// and ends the process with exit code 70. Tests install their own to observe
// the report; a report that returns lets the operation return its status.
using ErrorReport = std::function<void(const RecordFile& file, Status status)>;
void SetErrorReport(ErrorReport report);  // an empty function restores the default
inline constexpr int kErrorReportExitCode = 70;

}  // namespace qv::rf
