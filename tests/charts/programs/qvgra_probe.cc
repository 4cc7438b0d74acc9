// A stand-in for the chart window QVGRA: each call appends to
// C:\QV\TMP\QVGRA-CALLS.TXT a line "QVGRA <items>", then the bytes of
// GRAF1.DTA and GRAF2.DTA as the chart selection left them, each after a
// line naming it.
#include <fstream>
#include <iterator>
#include <string>

#include "common/frame.h"
#include "platform/sys/paths.h"

namespace {

struct ProbeState : qv::frame::ProgramState {};

std::string Bytes(const char* win_path) {
  std::ifstream in(qv::sys::MapPath(win_path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Run(ProbeState&, qv::frame::Params&) {
  std::ofstream out(qv::sys::MapPath("C:\\QV\\TMP\\QVGRA-CALLS.TXT"),
                    std::ios::app | std::ios::binary);
  out << "QVGRA\n[GRAF1]\n" << Bytes("C:\\QV\\TMP\\GRAF1.DTA") << "[GRAF2]\n"
      << Bytes("C:\\QV\\TMP\\GRAF2.DTA");
}

}  // namespace

QV_MODULE(QVGRA, ProbeState, Run, qv::frame::kNoItems)
