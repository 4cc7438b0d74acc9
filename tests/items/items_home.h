// A throw-away workstation for one items test: a fresh QV_HOME with the data
// tree of the data root "C:" (C:\QV\PRG, C:\QV\TMP, C:\QV\DTA, C:\QV\RAZ),
// every QV_ setting cleared, today fixed at 15 March 2024 10:30:00, the forms
// run-time reset. Install() copies a program of the build into C:\QV\PRG.
// Everything goes at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::items::testing {

inline constexpr char kToday[] = "20240315";

class ItemsHome {
 public:
  ItemsHome();
  ~ItemsHome();
  ItemsHome(const ItemsHome&) = delete;
  ItemsHome& operator=(const ItemsHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Host(std::string_view relative) const { return root_ / relative; }
  // Copies a file of the build's program folder into C:\QV\PRG.
  void Install(const std::string& name) const;
  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Every regular file under the root, as paths relative to it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
};

// A 655-byte new item record with the code, description, similar code and
// EAN given (Windows-1252 text from UTF-8; the EAN as 13 digits).
std::string NewItem(std::string_view code, std::string_view description,
                    std::string_view similar = "", std::string_view ean = "0000000000000");

// Writes records into an indexed file (created when missing) at a system
// path. Throws when a write fails.
void WriteRecords(const rf::FileDescriptor& d, std::string_view win_path,
                  const std::vector<std::string>& records);

// Every record of an indexed file in prime-key order (empty when it does not
// open).
std::vector<std::string> ReadAll(const rf::FileDescriptor& d, std::string_view win_path);

// A digit field of `width` from a whole number (leading zeros).
std::string Digits(long long value, int width);

}  // namespace qv::items::testing
