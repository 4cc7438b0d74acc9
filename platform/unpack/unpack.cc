/*
 * Unpacks an archive into a folder as one unit. UnpackBatch reads the archive twice:
 * DeclaredSizesFit adds up the declared sizes, then a second reader checks each entry, flattens
 * its name and writes a staging file. The staged list then drives two loops, one linking a second
 * name to each old file, the other renaming the new files into place. Until that last loop the
 * final names are untouched, so a refusal has only staging names to remove.
 */
#include "platform/unpack/unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>
#include <set>

#include "platform/sys/env.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::unpack {
namespace {

struct Staged {
  std::string temp;   // host path of the written copy
  std::string final;  // host path it is renamed to
};

// Also runs after some files were renamed; their temporary names are gone by then, so unlink fails
// and the placed files stay.
void RemoveStaged(const std::vector<Staged>& staged) {
  for (const Staged& s : staged) ::unlink(s.temp.c_str());
}

// Folds only A-Z of `s`, so `suffix` must be given in lower case: "MENU.QVF" ends with ".qvf".
bool EndsWithLower(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// Where ".so" starts when the name is a shared library name ("x.so",
// "x.so.1.2"), npos otherwise.
std::size_t SharedObjectSuffix(const std::string& name) {
  for (std::size_t at = name.size(); at-- > 0;) {
    if (name[at] != '.') continue;
    const std::string rest = name.substr(at);
    if (rest.size() >= 3 && EndsWithLower(rest.substr(0, 3), ".so")) {
      bool versions = true;
      for (std::size_t i = 3; i < rest.size(); ++i) {
        const char c = rest[i];
        if (!((c >= '0' && c <= '9') || c == '.')) versions = false;
      }
      // After ".so" must come a dot or the end: "x.so.1" matches, "x.so1" and "x.sound" do not.
      if (versions && (rest.size() == 3 || rest[3] == '.')) return at;
    }
  }
  return std::string::npos;
}

bool WriteAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// What the archive may unpack to: the smaller of the total bound and the
// ratio bound over its own size.
long long UnpackBound(const std::string& archive_path, const UnpackOptions& options) {
  struct stat st;
  // An archive that cannot be measured counts as one byte, which leaves only the ratio itself as
  // the bound (200 bytes by default).
  const long long own = ::stat(archive_path.c_str(), &st) == 0 && st.st_size > 0 ? st.st_size : 1;
  // Dividing first keeps own * max_ratio from overflowing, and needs a max_ratio that is not zero.
  // With the defaults the turning point is 1073741824 / 200 = 5368709: an archive of 1000000 bytes
  // may unpack to 200000000, one of 6000000 gets the full 1 GiB.
  const long long by_ratio =
      own > options.max_total_bytes / options.max_ratio ? options.max_total_bytes
                                                        : own * options.max_ratio;
  return std::min(options.max_total_bytes, by_ratio);
}

// The first pass: the sizes the entries declare, added up, before anything
// is written. False, with `why`, when the sum passes `bound` or the archive
// cannot be read through.
bool DeclaredSizesFit(const std::string& archive_path, long long bound, std::string* why) {
  std::unique_ptr<archive, int (*)(archive*)> a(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  if (archive_read_open_filename(a.get(), archive_path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    *why = "arquivo ilegível: " + archive_path;
    return false;
  }
  long long total = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) return true;
    // A damaged archive is refused by the second pass, with its reason.
    if (r != ARCHIVE_OK) return true;
    // Entries without a declared size add nothing here; UnpackBatch holds them to the bound while
    // it writes.
    if (archive_entry_filetype(entry) != AE_IFREG || !archive_entry_size_is_set(entry)) continue;
    const long long size = archive_entry_size(entry);
    // Comparing with what is left avoids the sum total + size, which a huge declared size could
    // overflow. With a bound of 1000 and 900 counted, 100 still fits and 101 is refused.
    if (size < 0 || size > bound - total) {
      *why = std::string("o lote passa do limite de tamanho ao ser extraído: ") +
             (archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "");
      return false;
    }
    total += size;
  }
}

}  // namespace

// UnpackBatch does not read the settings itself, so a caller that wants them passes its options
// through here first.
UnpackOptions UnpackLimits(UnpackOptions options) {
  options.max_total_bytes = sys::PositiveSetting("QV_UNPACK_MAX_BYTES", options.max_total_bytes);
  options.max_ratio = sys::PositiveSetting("QV_UNPACK_MAX_RATIO", options.max_ratio);
  return options;
}

// Upper-cases everything, then puts the lower-case parts back: "LibFoo.SO.1" becomes "libFOO.so.1"
// and "menu.qvf" becomes "MENU.qvf". The "lib" prefix is restored only when a ".so" suffix was
// found.
std::string UpperCaseName(const std::string& name) {
  std::string up = name;
  sys::UpperCase1252(up.data(), up.size());
  const std::size_t so = SharedObjectSuffix(name);
  if (so != std::string::npos) {
    for (std::size_t i = so; i < so + 3; ++i) up[i] = name[i] >= 'A' && name[i] <= 'Z'
                                                          ? static_cast<char>(name[i] - 'A' + 'a')
                                                          : name[i];
    if (EndsWithLower(name.substr(0, 3), "lib")) up.replace(0, 3, "lib");
  } else if (EndsWithLower(name, ".qvf")) {
    up.replace(up.size() - 4, 4, ".qvf");
  }
  return up;
}

// Splits at both kinds of slash and keeps the last step, so "a/b\c.txt" gives "c.txt", but checks
// each step on the way, so "a/../b" is refused. A path that ends in a slash leaves an empty base
// and is refused too, which is why UnpackBatch strips the slashes of folder entries first.
std::string FlattenEntryName(const std::string& entry_path, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = std::string(reason) + ": " + entry_path;
    return std::string();
  };
  if (entry_path.empty()) return refuse("entrada sem nome");
  if (entry_path[0] == '/' || entry_path[0] == '\\') return refuse("caminho absoluto");
  if (entry_path.size() >= 2 && entry_path[1] == ':') return refuse("caminho com unidade");
  std::string base;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= entry_path.size(); ++i) {
    if (i == entry_path.size() || entry_path[i] == '/' || entry_path[i] == '\\') {
      const std::string step = entry_path.substr(start, i - start);
      if (step == "..") return refuse("caminho fora da pasta");
      base = step;
      start = i + 1;
    }
  }
  if (base.empty() || base == "." || base == "..") return refuse("nome inválido");
  for (unsigned char c : base) {
    if (c < 32 || c == 127) return refuse("nome com caractere de controle");
  }
  if (!sys::CheckDataName(base)) return refuse("nome inválido");
  return base;
}

UnpackResult UnpackBatch(const std::string& archive_path, const std::string& target_folder,
                         const UnpackOptions& options) {
  UnpackResult result;
  const long long bound = UnpackBound(archive_path, options);
  if (!DeclaredSizesFit(archive_path, bound, &result.why)) return result;
  long long unpacked = 0;  // bytes written so far, holes counted
  std::unique_ptr<archive, int (*)(archive*)> a(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  if (archive_read_open_filename(a.get(), archive_path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    result.why = "arquivo ilegível: " + archive_path;
    return result;
  }
  std::vector<Staged> staged;
  std::set<std::string> names;
  // A failure from here on must leave through this: it deletes the staged files and empties
  // `written`, which fills as entries are staged, before they are placed.
  auto refuse = [&](std::string why) {
    RemoveStaged(staged);
    result.written.clear();
    result.why = std::move(why);
    return result;
  };
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK) return refuse(std::string("arquivo danificado: ") +
                                       (archive_error_string(a.get()) ? archive_error_string(a.get()) : ""));
    const char* raw_name = archive_entry_pathname(entry);
    const std::string path = raw_name ? raw_name : "";
    const mode_t type = archive_entry_filetype(entry);
    // A hard link in a tar can carry the regular file type, so the type test alone would let it
    // through.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
        (type != AE_IFREG && type != AE_IFDIR)) {
      return refuse("entrada que não é arquivo: " + path);
    }
    std::string why;
    if (type == AE_IFDIR) {
      // A folder carries nothing to place; its path must still be sound.
      std::string folder = path;
      while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
      if (folder.empty() || FlattenEntryName(folder, &why).empty()) {
        if (!folder.empty()) return refuse(why);
      }
      continue;
    }
    std::string name = FlattenEntryName(path, &why);
    if (name.empty()) return refuse(why);
    if (options.upper_case) name = UpperCaseName(name);
    // Tested after upper-casing, since "a.txt" and "A.txt" differ in the archive but claim one
    // final name under upper_case.
    if (!names.insert(name).second) return refuse("duas entradas com o nome " + name);
    const std::string final_path = target_folder + "/" + name;
    if (!options.replace && ::access(final_path.c_str(), F_OK) == 0) {
      return refuse("arquivo já existe: " + name);
    }
    // Staged in the target folder itself, because rename cannot cross file systems.
    std::string temp = target_folder + "/" + kStagingPrefix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return refuse("não foi possível gravar em " + target_folder);
    staged.push_back({temp, final_path});
    bool good = true;
    // An entry may not write past the size it declared, nor the batch past
    // its bound: formats that declare no size are held to the bound here.
    const long long declared =
        archive_entry_size_is_set(entry) ? archive_entry_size(entry) : bound;
    long long entry_end = 0;
    for (;;) {
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      const int d = archive_read_data_block(a.get(), &block, &size, &offset);
      if (d == ARCHIVE_EOF) break;
      const long long end = static_cast<long long>(offset) + static_cast<long long>(size);
      // What counts is how far the entry's end moves, not the block's size: a first block of 24
      // bytes at offset 1000 adds 1024, and a block that falls before the current end adds
      // nothing.
      if (d != ARCHIVE_OK || offset < 0 || end > declared ||
          unpacked + (std::max(end, entry_end) - entry_end) > bound) {
        good = false;
        break;
      }
      unpacked += std::max(end, entry_end) - entry_end;
      entry_end = std::max(end, entry_end);
      if (::lseek(fd, offset, SEEK_SET) < 0 || !WriteAll(fd, block, size)) {
        good = false;
        break;
      }
    }
    // Programs stay programs: the owner's execute bit follows the entry.
    const mode_t mode = (archive_entry_perm(entry) & 0100) ? 0755 : 0644;
    // mkstemp creates the file for its owner alone, so the mode is set here. The fsync puts the
    // contents on disk before a final name can point to them.
    good = good && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // The close stands first so that the descriptor is released even when an earlier step failed.
    good = ::close(fd) == 0 && good;
    if (!good) return refuse("entrada ilegível: " + path);
    result.written.push_back(name);
  }
  // Every old file first gets a second name, so that a rename that fails
  // half way can put back what was already replaced: all or nothing.
  std::vector<std::string> backups(staged.size());
  auto drop_backups = [&] {
    for (const std::string& b : backups) {
      if (!b.empty()) ::unlink(b.c_str());
    }
  };
  for (std::size_t i = 0; i < staged.size(); ++i) {
    // With no old file the backup name stays empty, which tells the undo loop to delete the new
    // file instead of restoring one.
    if (::access(staged[i].final.c_str(), F_OK) != 0) continue;
    std::string backup = target_folder + "/" + kStagingPrefix + "old-XXXXXX";
    const int fd = ::mkstemp(backup.data());
    // mkstemp only finds a free name; link refuses a name that exists, so the empty file is
    // removed first. The link copies no data and leaves the old file in place under its final
    // name.
    const bool made = fd >= 0 && ::close(fd) == 0 && ::unlink(backup.c_str()) == 0 &&
                      ::link(staged[i].final.c_str(), backup.c_str()) == 0;
    if (!made) {
      drop_backups();
      return refuse("não foi possível substituir " + staged[i].final);
    }
    backups[i] = backup;
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (std::rename(staged[i].temp.c_str(), staged[i].final.c_str()) == 0) continue;
    // Only the renames before i need undoing; from i on the final names still hold what they held,
    // so dropping their second names is enough.
    for (std::size_t j = 0; j < i; ++j) {
      if (backups[j].empty()) {
        ::unlink(staged[j].final.c_str());
      } else {
        std::rename(backups[j].c_str(), staged[j].final.c_str());
        // Cleared so that drop_backups leaves this name alone; were the rename back to fail, it
        // would be the old file's last name.
        backups[j].clear();
      }
    }
    drop_backups();
    return refuse("não foi possível substituir " + staged[i].final);
  }
  drop_backups();
  result.ok = true;
  return result;
}

}  // namespace qv::unpack
