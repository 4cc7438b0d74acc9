// TESTMOD2: a module that returns with a file open and a record locked.
//   item 1 (2, out): status of the open for update of C:\QV\TMP\TESTMOD2.DTA
//   item 2 (2, out): status of the read with lock of record "0001"
#include <cstring>

#include "common/data_paths.h"
#include "common/frame.h"
#include "platform/recfile/recfile.h"

namespace {

qv::rf::FileDescriptor WorkDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "TESTMOD2";
  d.organization = qv::rf::Organization::kIndexed;
  d.record_length = 10;
  d.keys = {qv::rf::Key({{0, 4}})};
  return d;
}

struct State : qv::frame::ProgramState {
  qv::rf::RecordFile ini{qv::common::DataRootDescriptor()};
  qv::rf::RecordFile work{WorkDescriptor()};
  State() {
    ini.set_path(qv::common::kDataRootPath);
    work.set_path("C:\\QV\\TMP\\TESTMOD2.DTA");
    files.Declare({&ini, &work});
  }
};

void Main(State& s, qv::frame::Params& p) {
  std::memcpy(p.item(1), s.work.Open(qv::rf::OpenMode::kUpdate).c, 2);
  s.work.SetRecord("0001ABCDEF");
  s.work.Write();  // "22" from the second call on: the record is there
  s.work.SetRecord("0001");
  std::memcpy(p.item(2), s.work.ReadKey(true).c, 2);
}

constexpr qv::frame::ItemDecl kItems[] = {{2}, {2}};

}  // namespace

QV_MODULE(TESTMOD2, State, Main, kItems)
