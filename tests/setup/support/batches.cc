/*
 * Builds update batches in memory and signs them, so a test can write or publish the bytes
 * wherever it needs them. Zip, 7z and tar go through libarchive, whose output callback appends to
 * a string. RAR is put together by hand from little-endian fields, each header being completed
 * first and then prefixed with its checksum. Signing covers the published name as well as the
 * batch bytes, so a caller signs after the batch is final and with the number it publishes under.
 */
#include "tests/setup/support/batches.h"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <zlib.h>

#include <stdexcept>

namespace qvmansc::testing {
namespace {

// libarchive hands over each finished block here; the client data is WriteArchive's result string.
// Returning n reports the whole block as taken, while a smaller count would make libarchive offer
// the rest again.
la_ssize_t Append(archive*, void* out, const void* data, size_t n) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), n);
  return static_cast<la_ssize_t>(n);
}

// Low byte first whatever the host's byte order: 0x8000 becomes 00 80.
void Le16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
void Le32(std::string& s, unsigned long v) {
  Le16(s, v & 0xffff);
  Le16(s, (v >> 16) & 0xffff);
}

// A block: CRC16 (the low half of the CRC-32 of everything after it) first.
std::string Block(const std::string& after_crc) {
  const unsigned long crc =
      crc32(0, reinterpret_cast<const Bytef*>(after_crc.data()), after_crc.size());
  std::string b;
  Le16(b, crc & 0xffff);
  return b + after_crc;
}

}  // namespace

std::string WriteArchive(const std::string& format, const std::vector<Entry>& entries) {
  std::string out;
  archive* a = archive_write_new();
  if (format == "zip") archive_write_set_format_zip(a);
  if (format == "7z") archive_write_set_format_7zip(a);
  if (format == "tar") archive_write_set_format_pax_restricted(a);
  // A last block of 1 byte means no padding at the end of the output.
  archive_write_set_bytes_in_last_block(a, 1);
  if (archive_write_open(a, &out, nullptr, Append, nullptr) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(a));
  }
  for (const Entry& e : entries) {
    archive_entry* ae = archive_entry_new();
    archive_entry_set_pathname(ae, e.name.c_str());
    archive_entry_set_perm(ae, e.mode);
    switch (e.kind) {
      case Entry::kFile:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_size(ae, e.sparse_size > 0 ? e.sparse_size
                                                     : static_cast<la_int64_t>(e.bytes.size()));
        // Declares bytes as the only data range, so the rest of sparse_size is a hole and needs no
        // data written.
        if (e.sparse_size > 0) archive_entry_sparse_add_entry(ae, 0, e.bytes.size());
        break;
      case Entry::kFolder:
        archive_entry_set_filetype(ae, AE_IFDIR);
        break;
      case Entry::kSymlink:
        archive_entry_set_filetype(ae, AE_IFLNK);
        archive_entry_set_symlink(ae, e.bytes.c_str());
        break;
      case Entry::kHardlink:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_hardlink(ae, e.bytes.c_str());
        break;
      case Entry::kDevice:
        archive_entry_set_filetype(ae, AE_IFCHR);
        archive_entry_set_rdev(ae, 0x0103);
        break;
    }
    archive_write_header(a, ae);
    // Links keep their target in bytes, so content is written for regular files alone.
    if (e.kind == Entry::kFile && !e.bytes.empty()) {
      archive_write_data(a, e.bytes.data(), e.bytes.size());
    }
    archive_entry_free(ae);
  }
  // Closing flushes the remaining data and the archive's trailer through Append; out is complete
  // only after this.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

std::string WriteRar4(const std::vector<Entry>& entries) {
  // The explicit length keeps the final zero byte, at which a plain C string would stop.
  std::string rar("Rar!\x1a\x07\x00", 7);
  std::string main_head;
  main_head += '\x73';
  Le16(main_head, 0);   // flags
  // 13 = CRC 2 + type 1 + flags 2 + size 2 + the 6 zero bytes below.
  Le16(main_head, 13);  // header size
  Le16(main_head, 0);
  Le32(main_head, 0);
  rar += Block(main_head);
  for (const Entry& e : entries) {
    const bool folder = e.kind == Entry::kFolder;
    std::string h;
    h += '\x74';
    Le16(h, 0x8000 | (folder ? 0x00e0 : 0));  // LONG_BLOCK; a folder's dictionary bits
    // The fixed fields take 32 bytes including the CRC that Block adds, so a 10-character name
    // gives 42.
    Le16(h, static_cast<unsigned>(32 + e.name.size()));
    Le32(h, folder ? 0 : e.bytes.size());  // packed size
    Le32(h, folder ? 0 : e.bytes.size());  // unpacked size
    h += '\x03';                            // host: Unix
    Le32(h, crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), e.bytes.size()));
    Le32(h, 0x58210000);  // a DOS date in 2024
    h += '\x14';          // version 2.0 to unpack
    h += '\x30';          // method: stored
    Le16(h, static_cast<unsigned>(e.name.size()));
    Le32(h, folder ? 040755 : (0100000 | e.mode));
    h += e.name;
    rar += Block(h);
    // Content follows the block, outside the header's CRC; its own CRC-32 is a header field.
    if (!folder) rar += e.bytes;
  }
  std::string end;
  end += '\x7b';
  Le16(end, 0x4000);
  Le16(end, 7);
  rar += Block(end);
  return rar;
}

KeyPair::KeyPair() {
  // A repeated sodium_init returns 1, so only a negative result is a failure and several pairs can
  // be made.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
  sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
  public_hex = hex;
  secret.assign(reinterpret_cast<char*>(sk), sizeof sk);
}

std::string Sign(const KeyPair& key, const std::string& nnnn, const std::string& batch) {
  // No separator is needed while nnnn has four digits: the name then has a fixed length of 12.
  const std::string message = "LOTE" + nnnn + ".TXT" + batch;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(key.secret.data()));
  return std::string(reinterpret_cast<char*>(sig), sizeof sig);
}

}  // namespace qvmansc::testing
