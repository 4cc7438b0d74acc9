#include "setup/QVMANSC/batch_check.h"

#include <sodium.h>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmansc {
namespace {

// A batch is small; a file beyond this is no batch of ours.
constexpr std::size_t kMaxBatchBytes = 512u << 20;

bool ReadWhole(std::string_view win_path, std::string* out, std::size_t limit) {
  return qv::sys::ReadHostFile(qv::sys::MapPath(win_path), out) == 0 && out->size() <= limit;
}

bool HexKey(std::string text, unsigned char* key) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.size() != 2 * crypto_sign_PUBLICKEYBYTES) return false;
  std::size_t n = 0;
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
                 std::string_view signature_path, std::string_view key_path) {
  if (sodium_init() < 0) return false;
  std::string key_text, signature, batch;
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  if (!ReadWhole(key_path, &key_text, 256) || !HexKey(key_text, key)) return false;
  if (!ReadWhole(signature_path, &signature, 256) || signature.size() != crypto_sign_BYTES) {
    return false;
  }
  if (!ReadWhole(batch_path, &batch, kMaxBatchBytes)) return false;
  const std::string message = SignedMessage(signed_name, batch);
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key) == 0;
}

}  // namespace qvmansc
