#include "common/frame.h"

#include <cstdio>
#include <string>

#include "platform/forms/forms.h"

namespace qv::frame {

Params::Params(std::span<const ItemDecl> declared, int count, void* const* items,
               const int* lengths)
    : declared_(declared),
      // Without both arrays nothing can be bound or checked: no item is passed.
      count_((items != nullptr && lengths != nullptr && count > 0) ? count : 0),
      items_(items),
      lengths_(lengths) {}

bool Params::present(int n) const {
  return n >= 1 && n <= declared() && n <= count_ && items_[n - 1] != nullptr;
}

char* Params::item(int n) const {
  return present(n) ? static_cast<char*>(items_[n - 1]) : nullptr;
}

int Params::length(int n) const { return present(n) ? lengths_[n - 1] : 0; }

bool CheckItems(const char* program, const Params& params) {
  for (int n = 1; n <= params.declared(); ++n) {
    const ItemDecl& decl = params.declaration(n);
    std::string line;
    if (!params.present(n)) {
      if (decl.optional) continue;
      line = std::string(program) + ": item " + std::to_string(n) + " is missing, needs " +
             std::to_string(decl.length);
    } else if (params.length(n) < decl.length) {
      line = std::string(program) + ": item " + std::to_string(n) + " has " +
             std::to_string(params.length(n)) + " bytes, needs " + std::to_string(decl.length);
    } else {
      continue;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return false;
  }
  return true;
}

void EndScreens() { qv::forms::EndForms(); }

void FileSet::Declare(std::initializer_list<rf::RecordFile*> files) {
  files_.insert(files_.end(), files.begin(), files.end());
}

void FECHA_ARQUIVOS(FileSet& files) {
  // Only files that are open are closed, and no close status reaches the
  // error report: a close that fails on a file without a status item would
  // otherwise end the program in the middle of its unload.
  for (rf::RecordFile* file : files.files()) {
    if (file != nullptr && file->is_open()) file->CloseUnreported();
  }
}

}  // namespace qv::frame
