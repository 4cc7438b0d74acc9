// A payables library for the hand-over's tests: like another workstation at
// work while QVMAN18 runs, it appends a credit line of 9,99 dated 1 April
// 2024 to the movement file of the account its reference names ("00" + the
// code), then takes the amount (item 2 left at zeros).
#include <cstring>
#include <string>

#include "common/frame.h"
#include "common/records/account_movement_record.h"
#include "platform/recfile/recfile.h"

namespace {

struct AppenderState : qv::frame::ProgramState {};

void Run(AppenderState&, qv::frame::Params& p) {
  qv::rf::RecordFile f(qv::records::AccountMovementDescriptor());
  f.set_path("C:\\QV\\DTA\\MN" + std::string(p.item(3) + 2, 6) + ".DTA");
  f.Open(qv::rf::OpenMode::kUpdate);
  std::string line(qv::records::kAccountMovementRecordLength, ' ');
  line.replace(0, 23, "20240401000100000000999");
  line[23] = 'C';
  line.replace(84, 7, "0000000");
  f.SetRecord(line);
  f.Write();
  f.Close();
  std::memset(p.item(2), '0', 11);
}

constexpr qv::frame::ItemDecl kItems[] = {{8}, {11}, {8}, {6}};

}  // namespace

QV_MODULE(QVMAN18, AppenderState, Run, kItems)
