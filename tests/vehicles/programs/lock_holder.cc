// Another workstation holding one vehicle: opens the vehicle file named by
// argv[1] (a system path, mapped under the inherited QV_HOME) for update,
// reads the plate argv[2] with lock, prints "locked" (or the status it got)
// and keeps the lock until its standard input ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/records/vehicle_record.h"
#include "platform/recfile/recfile.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  qv::rf::RecordFile file(qv::records::VehicleFileDescriptor());
  file.set_path(argv[1]);
  file.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  std::string plate = argv[2];
  plate.resize(9, ' ');
  std::memcpy(file.record(), plate.data(), 9);
  const qv::rf::Status s = file.ReadKey(true);
  std::printf("%s\n", s.ok() ? "locked" : s.text().c_str());
  std::fflush(stdout);
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
  }
  file.Close();
  return 0;
}
