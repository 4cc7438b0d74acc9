#include "common/passwords/passwords.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

namespace qv::passwords {
namespace {

// Argon2id at about a twentieth of a second on a workstation: a sign-on does
// not wait, while trying every ten-digit password stays out of reach.
constexpr unsigned long long kOpsLimit = 3;
constexpr std::size_t kMemLimit = 32u * 1024 * 1024;
constexpr int kAlgorithm = crypto_pwhash_ALG_ARGON2ID13;

// The stored field holds only ten digits, so no random salt can be kept with
// it: the salt comes from the user name, which makes equal passwords of two
// users differ and keeps one precomputed table from serving every account.
constexpr char kSaltContext[] = "QV password salt 1";

void SaltOf(const char* user10, unsigned char* salt) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_pwhash_SALTBYTES);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kSaltContext),
                            sizeof kSaltContext - 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(user10), kWidth);
  crypto_generichash_final(&state, salt, crypto_pwhash_SALTBYTES);
}

}  // namespace

bool IsUnset(const char* stored10) { return std::memcmp(stored10, kUnset, kWidth) == 0; }

bool EncodePassword(const char* user10, const char* typed10, char* stored10) {
  if (sodium_init() < 0) return false;
  unsigned char salt[crypto_pwhash_SALTBYTES];
  SaltOf(user10, salt);
  unsigned char hash[16];
  if (crypto_pwhash(hash, sizeof hash, typed10, kWidth, salt, kOpsLimit, kMemLimit,
                    kAlgorithm) != 0) {
    return false;
  }
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | hash[i];
  // 1 to 9999999999: ten digits that are never the unset password.
  v = v % 9999999999ull + 1;
  for (int i = kWidth - 1; i >= 0; --i) {
    stored10[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  sodium_memzero(hash, sizeof hash);
  return true;
}

bool PasswordMatches(const char* user10, const char* typed10, const char* stored10) {
  if (IsUnset(stored10)) return std::memcmp(typed10, kUnset, kWidth) == 0;
  char computed[kWidth];
  if (!EncodePassword(user10, typed10, computed)) return false;
  return sodium_memcmp(computed, stored10, kWidth) == 0;
}

}  // namespace qv::passwords
