/*
 * Answers two questions about an update batch from files read whole: whether its signature
 * verifies under the installed key, and whether that key already installed this number or a higher
 * one. A file that can't be read gives false or an empty key, never an exception to handle. The
 * key text ties the later calls together: InstalledKey returns it, InstalledBefore compares it and
 * RecordInstalled writes it beside the number.
 */
#include "setup/QVMANSC/batch_check.h"

#include <sodium.h>

#include "platform/sys/env.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmansc {
namespace {

bool ReadWhole(std::string_view win_path, std::string* out, std::size_t limit) {
  const std::string host = qv::sys::MapPath(win_path);
  return !host.empty() && qv::sys::ReadRegularHostFile(host, limit, out) == 0;
}

// Strips the whole run of CR and LF, so key texts compare equal whether or not their files end in
// a line end.
std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool HexKey(std::string text, unsigned char* key) {
  text = WithoutLineEnd(std::move(text));
  if (text.size() != 2 * crypto_sign_PUBLICKEYBYTES) return false;
  std::size_t n = 0;
  // Without an end pointer sodium_hex2bin fails at the first character that is not hexadecimal.
  return sodium_hex2bin(key, crypto_sign_PUBLICKEYBYTES, text.data(), text.size(), nullptr, &n,
                        nullptr) == 0 &&
         n == crypto_sign_PUBLICKEYBYTES;
}

}  // namespace

std::string SignedMessage(std::string_view signed_name, std::string_view batch_bytes) {
  std::string m(signed_name);
  m += batch_bytes;
  return m;
}

bool VerifyBatch(std::string_view batch_path, std::string_view signed_name,
                 std::string_view signature_path, std::size_t max_batch_bytes,
                 std::string_view key_path) {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) return false;
  std::string key_text, signature, batch;
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  if (!ReadWhole(key_path, &key_text, 256) || !HexKey(key_text, key)) return false;
  // The size must match exactly; even a line end after the 64 bytes is refused.
  if (!ReadWhole(signature_path, &signature, 256) || signature.size() != crypto_sign_BYTES) {
    return false;
  }
  if (!ReadWhole(batch_path, &batch, max_batch_bytes)) return false;
  const std::string message = SignedMessage(signed_name, batch);
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key) == 0;
}

std::string InstalledKey(std::string_view key_path) {
  std::string text;
  return ReadWhole(key_path, &text, 256) ? WithoutLineEnd(text) : "";
}

bool InstalledBefore(std::string_view batch4, const std::string& key,
                     std::string_view record_path) {
  std::string record;
  if (!ReadWhole(record_path, &record, 256)) return false;
  record = WithoutLineEnd(record);
  // In "0042 key" the number fills positions 0 to 3 and the key starts at 5. Under that key "0041"
  // and "0042" count as installed, "0043" does not.
  if (record.size() < 5 || record[4] != ' ' || key.empty() || record.substr(5) != key) return false;
  // Four digits compare as numbers do.
  return std::string_view(batch4) <= std::string_view(record).substr(0, 4);
}

void RecordInstalled(std::string_view batch4, const std::string& key,
                     std::string_view record_path) {
  if (key.empty()) return;
  const std::string host = qv::sys::MapPath(record_path);
  // Written beside and renamed over, so the record is never half there.
  const std::string temp = host + ".new";
  // When this write fails the rename is skipped and the former record stays.
  if (qv::sys::WriteHostFile(temp, std::string(batch4) + " " + key + "\r\n") == 0) {
    qv::sys::CurrentEnv().RenameFile(temp, host, true);
  }
}

}  // namespace qvmansc
