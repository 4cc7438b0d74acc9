// A recording stand-in for the chart library PLOTVIEW: each load, each call
// of its four entry points and its close-all append one line to
// C:\QV\TMP\PLOTVIEW-CALLS.TXT:
//   load
//   mostrargrafico [the 74 characters] nul     (nul: a zero byte follows them)
//   refreshgrafico -                           (called without an item)
//   close-all
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sys/paths.h"

namespace {

void Record(const std::string& line) {
  std::ofstream(qv::sys::MapPath("C:\\QV\\TMP\\PLOTVIEW-CALLS.TXT"),
                std::ios::app | std::ios::binary)
      << line << "\n";
}

struct Loaded {
  Loaded() { Record("load"); }
} loaded;

int Entry(const char* name, int count, void* const* items, const int* lengths) {
  if (count < 1 || items == nullptr || items[0] == nullptr) {
    Record(std::string(name) + " -");
    return 0;
  }
  const char* rec = static_cast<const char*>(items[0]);
  const std::size_t n = lengths != nullptr && lengths[0] >= 74 ? 74 : 0;
  std::string line = std::string(name) + " [" + std::string(rec, n) + "]";
  if (lengths != nullptr && lengths[0] > 74 && rec[74] == '\0') line += " nul";
  Record(line);
  return 0;
}

}  // namespace

#define QV_RECORDING_ENTRY(NAME)                                                             \
  extern "C" __attribute__((visibility("default"))) int NAME(int count, void* const* items, \
                                                             const int* lengths) {           \
    return Entry(#NAME, count, items, lengths);                                              \
  }
QV_RECORDING_ENTRY(mostrargrafico)
QV_RECORDING_ENTRY(montargrafico)
QV_RECORDING_ENTRY(imprimirgrafico)
QV_RECORDING_ENTRY(refreshgrafico)

extern "C" __attribute__((visibility("default"))) int qv_cancel_cleanup(void) {
  Record("close-all");
  return 0;
}
