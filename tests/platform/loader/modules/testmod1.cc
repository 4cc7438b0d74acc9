// TESTMOD1: a module on the frame with three items, for the tests of working
// storage and item binding.
//   item 1 (50, out): the data root field as this call found it
//   item 2 (4, out):  how many of its items the program sees, 4 digits
//   item 3 (4, out, optional): entries since the library was mapped, 4 digits
// Each call then spoils its data root field, so a call that found kept
// storage would show it.
#include <cstdio>
#include <cstring>

#include "common/data_paths.h"
#include "common/frame.h"

namespace {

struct State : qv::frame::ProgramState {
  char data_root[50];
  State() { qv::common::InitialDataRoot(data_root); }
};

// Plain static data: it lives as long as the library stays mapped, which the
// frame must not depend on.
int entries_since_mapped = 0;

void PutNumber(char* item, int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", value % 10000);
  std::memcpy(item, buf, 4);
}

void Main(State& s, qv::frame::Params& p) {
  ++entries_since_mapped;
  std::memcpy(p.item(1), s.data_root, 50);
  std::memset(s.data_root, 'X', sizeof s.data_root);
  int seen = 0;
  for (int n = 1; n <= p.declared(); ++n) {
    if (p.present(n)) ++seen;
  }
  PutNumber(p.item(2), seen);
  if (p.present(3)) PutNumber(p.item(3), entries_since_mapped);
  s.return_code = 40 + seen;
}

constexpr qv::frame::ItemDecl kItems[] = {{50}, {4}, {4, true}};

}  // namespace

QV_MODULE(TESTMOD1, State, Main, kItems)
