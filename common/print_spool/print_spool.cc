#include "common/print_spool/print_spool.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/loader/loader.h"
#include "platform/sys/env.h"
#include "platform/sys/text.h"

namespace qv::common {
namespace {

rf::FileDescriptor SpoolDescriptor(int width) {
  rf::FileDescriptor d;
  d.select_name = "IMPRESSORA";
  d.organization = rf::Organization::kLineSequential;
  d.record_length = width;
  d.has_status_item = false;  // a failure goes to the error report
  // Written over in place: the spool's pages and blocks serve the next
  // listing, and the print program reads it only once it is closed.
  d.written_over = true;
  return d;
}

int SpoolWaitMs() {
  const auto v = sys::Setting("QV_SPOOL_WAIT_MS");
  if (!v) return kDefaultSpoolWaitMs;
  int ms = 0;
  for (char c : *v) {
    if (c < '0' || c > '9') return kDefaultSpoolWaitMs;
    if (ms < 10000000) ms = ms * 10 + (c - '0');
  }
  return ms;
}

}  // namespace

PrintLine& PrintLine::Text(int column, std::string_view utf8) {
  return Bytes(column, sys::FromUtf8(utf8));
}

PrintLine& PrintLine::Bytes(int column, std::string_view cp1252) {
  if (column < 0 || column >= width_) return *this;
  const std::size_t room = static_cast<std::size_t>(width_ - column);
  std::memcpy(area_ + column, cp1252.data(), cp1252.size() < room ? cp1252.size() : room);
  return *this;
}

void PrintLine::Fill(char c) { std::memset(area_, c, static_cast<std::size_t>(width_)); }

PrintSpool::PrintSpool(int width)
    : file_(SpoolDescriptor(width)), line_(file_.record(), width) {
  file_.set_path(kSpoolName);
}

PrintSpool::~PrintSpool() {
  if (file_.is_open()) file_.CloseUnreported();
  lock_.Release();
}

SpoolOpen PrintSpool::Open() {
  // The lock comes first: the open for output writes over the file, and the
  // other program's listing may still be in it.
  if (lock_.Acquire(kSpoolName, SpoolWaitMs()) == EWOULDBLOCK) return SpoolOpen::kBusy;
  // Any other failure of the companion file (the folder missing) is the
  // spool's own failure: the open below reports it.
  file_.Open(rf::OpenMode::kOutput);
  line_.Clear();
  return SpoolOpen::kOpen;
}

void PrintSpool::Write(int lines) {
  rf::Advancing a;
  a.lines = lines;
  file_.WriteAdvancing(a);
  line_.Clear();
}

void PrintSpool::WritePage() {
  rf::Advancing a;
  a.page = true;
  file_.WriteAdvancing(a);
  line_.Clear();
}

int PrintSpool::HandOff() {
  if (file_.is_open()) file_.Close();
  char name[kSpoolNameWidth];
  std::memcpy(name, kSpoolName, kSpoolNameWidth);
  const int rc = loader::CallProgram(kPrintProgramPath, {{name, kSpoolNameWidth}});
  lock_.Release();
  return rc;
}

}  // namespace qv::common
