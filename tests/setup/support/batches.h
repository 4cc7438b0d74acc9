// Update batches for the tests: archives that libarchive writes (zip, 7z,
// tar), RAR archives of the RAR 4 layout with stored entries (libarchive
// reads RAR but cannot write it, so a small generator here does), and their
// signatures under a key pair made for the test.
#pragma once

#include <string>
#include <vector>

namespace qvmansc::testing {

struct Entry {
  std::string name;   // the path stored in the archive
  std::string bytes;  // a regular file's content, or a link's target
  enum Kind { kFile, kFolder, kSymlink, kHardlink, kDevice } kind = kFile;
  int mode = 0644;
  // A sparse file (WriteArchive's tar only): the size it declares, its bytes
  // at offset 0 and a hole to the end; 0 for an ordinary file.
  long long sparse_size = 0;
};

// "zip", "7z" or "tar".
std::string WriteArchive(const std::string& format, const std::vector<Entry>& entries);
// RAR 4: marker, archive header, one stored file header per entry, end block.
std::string WriteRar4(const std::vector<Entry>& entries);

struct KeyPair {
  KeyPair();
  std::string public_hex;  // 64 hex digits, as QVMANSC.PUB holds it
  std::string secret;      // 64 bytes
};
// The detached signature of a batch published as LOTE<nnnn>.TXT.
std::string Sign(const KeyPair& key, const std::string& nnnn, const std::string& batch);

}  // namespace qvmansc::testing
