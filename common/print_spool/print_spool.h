// The print spool: how every listing of the system reaches the print program.
//
// A listing writes its lines, one by one, into the workstation's one spool
// file C:\QV\TMP\QVIMP.LSP and then hands the whole file to the print program
// QVIMP (outside the system), which shows or prints it.
//
//   PrintSpool spool;                         // 132 columns (80: the voucher)
//   if (spool.Open() != SpoolOpen::kOpen)     // waited for the other program
//     return Show(kSpoolBusyText);            // nothing was written
//   spool.line().Put(0, "VEICULO: ");         // build the line on blanks
//   spool.Write(2);                           // the line, CR, LF, LF; blanks again
//   ...
//   spool.WritePage();                        // the line, CR, FF
//   int rc = spool.HandOff();                 // close, call QVIMP, unload, unlock
//
// Bytes. Each line is written before its advance: its characters without
// trailing blanks, a carriage return, then n line feeds (advancing n lines)
// or a form feed (advancing to a new page). The line area is blank again
// after every write, so each line is built on a blank record.
//
// The lock. The main program and the report launcher of one workstation
// write the same spool. Open takes an exclusive lock on it before opening
// it, and the lock is held until the print program has returned (it reads
// the whole spool at the start of its call), so no two listings ever mix.
// A listing that meets the lock waits up to QV_SPOOL_WAIT_MS milliseconds
// (default 3000) and then gets kBusy: the spool is not touched, and the
// program shows kSpoolBusyText. The lock dies with its holder, and a
// PrintSpool destroyed without a hand-off closes the file and lets it go.
//
// Failures. The spool has no status item: an open, write or close that fails
// (the folder missing, a full disk) goes to the record-file handler's error
// report, which names the file and the status and ends the program; the
// listing is lost. A print program that cannot be loaded gives the loader's
// line on the output and a non-zero return code; the spool stays where it is
// and the program adds no message (its return code is kept, never acted on).
#pragma once

#include <memory>
#include <string_view>

#include "platform/recfile/recfile.h"
#include "platform/sys/exclusive_lock.h"

namespace qv::common {

inline constexpr int kPrintLineWidth = 132;    // every listing
inline constexpr int kVoucherLineWidth = 80;   // the payment voucher only
inline constexpr int kSpoolNameWidth = 22;
// The spool name item handed to QVIMP: the path and three blanks.
inline constexpr char kSpoolName[] = "C:\\QV\\TMP\\QVIMP.LSP   ";
inline constexpr char kPrintProgramPath[] = "C:\\QV\\PRG\\QVIMP";
// Shown by the program when the other program of the workstation kept the
// spool for the whole wait.
inline constexpr char kSpoolBusyText[] =
    "Impressora em uso por outro programa: tente novamente";
inline constexpr int kDefaultSpoolWaitMs = 3000;

// The line area of a listing: `width` characters, blank at the start and
// after every write. Texts of the system enter as UTF-8 and are converted;
// record fields and edited numbers go in as their Windows-1252 bytes. A
// value that passes the line's end is cut there.
class PrintLine {
 public:
  PrintLine(char* area, int width) : area_(area), width_(width) {}
  int width() const { return width_; }
  char* data() { return area_; }
  std::string_view view() const { return {area_, static_cast<std::size_t>(width_)}; }

  PrintLine& Text(int column, std::string_view utf8);
  PrintLine& Bytes(int column, std::string_view cp1252);
  void Fill(char c);
  void Clear() { Fill(' '); }

 private:
  char* area_;
  int width_;
};

enum class SpoolOpen { kOpen, kBusy };

class PrintSpool {
 public:
  explicit PrintSpool(int width = kPrintLineWidth);
  ~PrintSpool();  // a spool not handed over is closed and released
  PrintSpool(const PrintSpool&) = delete;
  PrintSpool& operator=(const PrintSpool&) = delete;

  // Takes the lock (waiting as above), then opens the spool for output,
  // which creates it or writes over it and cuts it at the close: once
  // closed, nothing of the previous listing stays.
  SpoolOpen Open();
  bool is_open() const { return file_.is_open(); }

  PrintLine& line() { return line_; }
  // Writes the line advancing `lines` lines (1 or more), then blanks it.
  void Write(int lines);
  // Writes the line advancing to a new page, then blanks it.
  void WritePage();

  // Closes the spool, calls QVIMP with the 22-character spool name, unloads
  // it and releases the lock. Returns QVIMP's return code, or the loader's.
  int HandOff();

 private:
  rf::RecordFile file_;
  PrintLine line_;
  sys::ExclusiveLock lock_;
};

// The two-digit line counter of a listing and its page rule: a new page
// comes after the line that takes the counter above the listing's limit
// (not to it). The counter keeps its last two digits, as a two-digit item
// does.
class LineCounter {
 public:
  explicit LineCounter(int limit) : limit_(limit) {}
  void Set(int lines) { value_ = lines % 100; }
  // Adds the lines a write advanced; true when the page is full.
  bool Add(int lines) {
    value_ = (value_ + lines) % 100;
    return value_ > limit_;
  }
  int value() const { return value_; }
  int limit() const { return limit_; }

 private:
  int limit_;
  int value_ = 0;
};

}  // namespace qv::common
