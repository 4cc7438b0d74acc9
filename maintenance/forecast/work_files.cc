/*
 * Describes the forecast's indexed work files, gathers one vehicle's lines in memory and writes
 * record images out as a complete file. ForecastLines packs its lines end to end in one buffer and
 * sorts pointers into it, so the list it hands out can go straight to WriteWorkFile.
 */
#include "maintenance/forecast/work_files.h"

#include <algorithm>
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

void ForecastLines::Clear() {
  // The bytes stay and Put overwrites them from the start, so a list taken earlier no longer
  // holds.
  count_ = 0;
  in_order_ = false;
}

void ForecastLines::Put(const char* line) {
  const std::size_t end = (count_ + 1) * line::kLength;
  // The first three lines take the buffer to 92, 184 and 368 bytes, the third leaving room for a
  // fourth. Growing can move the bytes, so the pointers in ordered_ must be built again after a
  // Put.
  if (end > bytes_.size()) bytes_.resize(std::max(end, 2 * bytes_.size()));
  std::memcpy(bytes_.data() + count_ * line::kLength, line, line::kLength);
  ++count_;
  in_order_ = false;
}

const std::vector<const char*>& ForecastLines::InKeyOrder() {
  if (in_order_) return ordered_;
  ordered_.clear();
  for (std::size_t i = 0; i < count_; ++i) ordered_.push_back(bytes_.data() + i * line::kLength);
  // By key, and among equal keys by the order they were put in (the lines
  // lie in that order), so that the first one put comes first and stays.
  std::sort(ordered_.begin(), ordered_.end(), [](const char* a, const char* b) {
    const int c = std::memcmp(a, b, line::kKeyWidth);
    return c != 0 ? c < 0 : a < b;
  });
  ordered_.erase(std::unique(ordered_.begin(), ordered_.end(),
                             [](const char* a, const char* b) {
                               return std::memcmp(a, b, line::kKeyWidth) == 0;
                             }),
                 ordered_.end());
  in_order_ = true;
  return ordered_;
}

void WriteWorkFile(qv::rf::RecordFile& f, const std::vector<const char*>& images) {
  f.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  for (const char* image : images) {
    std::memcpy(f.record(), image, f.record_length());
    f.Write();
  }
  f.Close();
}

void WriteWorkFile(qv::rf::RecordFile& f, const std::map<std::string, std::string>& records) {
  std::vector<const char*> images;
  images.reserve(records.size());
  // std::string compares as unsigned bytes, like memcmp, so map order is key order as long as each
  // map key equals the key inside its image.
  for (const auto& [key, image] : records) images.push_back(image.data());
  WriteWorkFile(f, images);
}

}  // namespace qvman13
