#include "maintenance/forecast/work_files.h"

#include <cstring>

namespace qvman13 {

namespace {

qv::rf::FileDescriptor WorkFile(const char* name, int length, int key) {
  qv::rf::FileDescriptor d;
  d.select_name = name;
  d.organization = qv::rf::Organization::kIndexed;
  d.record_length = length;
  d.keys = {qv::rf::Key({{0, key}})};
  d.has_status_item = false;
  return d;
}

}  // namespace

qv::rf::FileDescriptor ForecastLineDescriptor() {
  return WorkFile("QVMAN13.TMP", line::kLength, line::kKeyWidth);
}
qv::rf::FileDescriptor ForecastTotalDescriptor() {
  return WorkFile("QVMAN23.TMP", total::kLength, total::kItemWidth);
}
qv::rf::FileDescriptor FuelDayDescriptor() {
  return WorkFile("QVMAN33.TMP", fuel_day::kLength, 8);
}

void WriteWorkFile(qv::rf::RecordFile& f, const std::map<std::string, std::string>& records) {
  f.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  for (const auto& [key, image] : records) {
    std::memcpy(f.record(), image.data(), f.record_length());
    f.Write();
  }
  f.Close();
}

}  // namespace qvman13
