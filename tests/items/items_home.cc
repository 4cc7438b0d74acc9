#include "tests/items/items_home.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/records/item_record.h"
#include "platform/forms/forms.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

extern char** environ;

namespace qv::items::testing {
namespace {

void ClearSettings() {
  for (char** e = environ; *e != nullptr;) {
    const std::string entry = *e;
    if (entry.rfind("QV_", 0) == 0) {
      ::unsetenv(entry.substr(0, entry.find('=')).c_str());
      e = environ;  // unsetenv reshuffles the table
    } else {
      ++e;
    }
  }
}

}  // namespace

ItemsHome::ItemsHome() {
  old_cwd_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "qv-items-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  ClearSettings();
  ::setenv("QV_HOME", root_.c_str(), 1);
  ::setenv("QV_TODAY", kToday, 1);
  ::setenv("QV_TIME", "103000", 1);
  qv::sys::ResetPathSettings();
  qv::forms::ResetForms();
  for (const char* dir : {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/RAZ"}) {
    std::filesystem::create_directories(root_ / dir);
  }
}

ItemsHome::~ItemsHome() {
  qv::forms::ResetForms();
  std::filesystem::current_path(old_cwd_);
  ClearSettings();
  qv::sys::ResetPathSettings();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void ItemsHome::Install(const std::string& name) const {
  std::filesystem::copy_file(std::filesystem::path(QV_TEST_PRG_DIR) / name,
                             root_ / "C/QV/PRG" / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void ItemsHome::Write(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ItemsHome::Read(std::string_view relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ItemsHome::Exists(std::string_view relative) const {
  return std::filesystem::exists(root_ / relative);
}

std::vector<std::string> ItemsHome::Files() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root_).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string NewItem(std::string_view code, std::string_view description, std::string_view similar,
                    std::string_view ean) {
  namespace item = qv::records::item;
  std::string rec(qv::records::kItemRecordLength, ' ');
  qv::records::InitNewItem(rec.data());
  qv::sys::PutText(rec.data() + item::kItemCode.offset, item::kItemCode.width, code);
  qv::sys::PutText(rec.data() + item::kDescription.offset, item::kDescription.width, description);
  qv::sys::PutText(rec.data() + item::kSimilarCode.offset, item::kSimilarCode.width, similar);
  qv::sys::PutBytes(rec.data(), item::kEan.offset, item::kEan.width, ean);
  return rec;
}

void WriteRecords(const rf::FileDescriptor& d, std::string_view win_path,
                  const std::vector<std::string>& records) {
  rf::RecordFile f(d);
  f.set_path(win_path);
  if (!f.Open(rf::OpenMode::kUpdate).ok()) throw std::runtime_error("open " + std::string(win_path));
  for (const std::string& r : records) {
    f.SetRecord(r);
    const rf::Status s = f.Write();
    if (!s.ok()) throw std::runtime_error("write " + s.text());
  }
  f.Close();
}

std::vector<std::string> ReadAll(const rf::FileDescriptor& d, std::string_view win_path) {
  std::vector<std::string> out;
  rf::RecordFile f(d);
  f.set_path(win_path);
  if (!f.Open(rf::OpenMode::kInput).ok()) return out;
  while (f.ReadNext().ok()) out.emplace_back(f.record_view());
  f.Close();
  return out;
}

std::string Digits(long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace qv::items::testing
