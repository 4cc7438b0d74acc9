/*
 * Gathers the update server's settings from environment variables and seals or opens the password
 * they may refer to. ReadUpdateServerSettings fills one struct: texts pass through SettingText,
 * numbers through a parser that falls back to a default, and ReadUpdateLimits adds the limits. The
 * password comes from the environment or, failing that, from a sealed file whose bytes are the
 * nonce followed by the secretbox output. SealPassword writes that layout and OpenSealedPassword
 * reads it back, so the two must change together. Both accept only a key file that passes
 * PrivateKeyFile.
 */
#include "platform/net/update_settings.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <fstream>
#include <iterator>

#include "platform/sys/env.h"
#include "platform/sys/paths.h"

namespace qv::net {
namespace {

// An unset variable and an empty one both come back as "", so callers cannot tell them apart.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Takes a whole positive decimal number or else the fallback: "30" gives 30, while "30s", "0" and
// "-5" give the fallback. The port is read through it too.
long Seconds(const char* name, long fallback) {
  const std::string v = Env(name);
  if (v.empty()) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  return (end && *end == '\0' && n > 0) ? n : fallback;
}

// A file that cannot be opened reads as "", which the callers' length checks then refuse.
std::string ReadWhole(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key file must be a regular file of this user that no one else can read
// or write: a key others can read seals nothing.
bool PrivateKeyFile(const std::string& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The mask 077 covers every group and other permission bit, so 0600 and 0400 pass and 0640 does
  // not. The exact size also refuses a key that was cut short.
  return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
         st.st_size == crypto_secretbox_KEYBYTES;
}

std::string DefaultKeyFile() {
  const std::string home = Env("HOME");
  return home.empty() ? "" : home + "/.config/qvfleet/update.key";
}

}  // namespace

std::string SettingText(const char* value) {
  std::string s = value ? value : "";
  const std::size_t blank = s.find(' ');
  if (blank != std::string::npos) s.resize(blank);
  if (s.size() > 255) s.resize(255);
  return s;
}

std::string OpenSealedPassword(const std::string& sealed_file, const std::string& key_file) {
  if (sodium_init() < 0 || !PrivateKeyFile(key_file)) return "";
  const std::string key = ReadWhole(key_file);
  const std::string sealed = ReadWhole(sealed_file);
  // This check must come before the subtractions below: they are unsigned and would wrap round on
  // a shorter file.
  if (key.size() != crypto_secretbox_KEYBYTES ||
      sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return "";
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  const auto* box = nonce + crypto_secretbox_NONCEBYTES;
  const std::size_t box_len = sealed.size() - crypto_secretbox_NONCEBYTES;
  // The clear text is as long as the box without its authentication tag. With a 24-byte nonce and
  // a 16-byte tag, a 48-byte file leaves a 24-byte box and an 8-character password.
  std::string clear(box_len - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), box, box_len,
                                 nonce, reinterpret_cast<const unsigned char*>(key.data())) != 0) {
    return "";
  }
  return clear;
}

std::string SealPassword(const std::string& password, const std::string& key_file,
                         std::string* why) {
  if (sodium_init() < 0) {
    if (why) *why = "libsodium cannot start";
    return "";
  }
  struct stat st;
  if (::stat(key_file.c_str(), &st) != 0) {
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // O_EXCL makes the call fail if the file has appeared since the stat, so a key that already
    // seals passwords is never overwritten.
    const int fd = ::open(key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool written = fd >= 0 && ::write(fd, key, sizeof key) == sizeof key;
    if (fd >= 0) ::close(fd);
    sodium_memzero(key, sizeof key);
    if (!written) {
      if (why) *why = "cannot make the key file " + key_file;
      return "";
    }
  }
  // Checked for a new key as well as for one found in place, since OpenSealedPassword applies the
  // same test and would refuse the result otherwise.
  if (!PrivateKeyFile(key_file)) {
    if (why) *why = "the key file " + key_file + " must be this user's, readable by no one else";
    return "";
  }
  const std::string key = ReadWhole(key_file);
  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(),
                     '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A fresh nonce for each seal: secretbox must not use one twice under the same key. It is no
  // secret and is stored in front of the box.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                        nonce, reinterpret_cast<const unsigned char*>(key.data()));
  return sealed;
}

UpdateServerSettings ReadUpdateServerSettings() {
  UpdateServerSettings s;
  s.host = SettingText(std::getenv("QV_UPDATE_HOST"));
  s.account = SettingText(std::getenv("QV_UPDATE_USER"));
  if (!Env("QV_UPDATE_PASSWORD").empty()) {
    s.password = SettingText(std::getenv("QV_UPDATE_PASSWORD"));
  } else {
    std::string sealed = Env("QV_UPDATE_PASSWORD_FILE");
    if (sealed.empty()) sealed = "C:\\QV\\PRG\\QVMANSC.PWD";
    std::string key = Env("QV_UPDATE_KEY_FILE");
    if (key.empty()) key = DefaultKeyFile();
    // With neither a key file named nor HOME set there is no key path, and the password stays
    // empty.
    if (!key.empty()) {
      const std::string clear = OpenSealedPassword(sys::MapPath(sealed), sys::MapPath(key));
      s.password = SettingText(clear.c_str());
    }
  }
  // An unset folder is the default; a folder set to blanks is the root.
  if (const char* folder = std::getenv("QV_UPDATE_FOLDER"); folder && *folder) {
    s.folder = SettingText(folder);
  }
  const long port = Seconds("QV_UPDATE_PORT", 21);
  // Compared while still a long, before the narrowing to int: 70000 gives 21.
  s.port = port <= 65535 ? static_cast<int>(port) : 21;
  const std::string tls = Env("QV_UPDATE_TLS");
  if (tls == "required") s.tls = TlsUse::kRequired;
  if (tls == "off") s.tls = TlsUse::kOff;
  s.ca_file = Env("QV_UPDATE_CA_FILE");
  s.connect_timeout = Seconds("QV_UPDATE_CONNECT_TIMEOUT", 15);
  s.stall_timeout = Seconds("QV_UPDATE_STALL_TIMEOUT", 30);
  ReadUpdateLimits(&s);
  return s;
}

void ReadUpdateLimits(UpdateServerSettings* s) {
  s->batch_timeout = static_cast<long>(sys::PositiveSetting("QV_UPDATE_BATCH_TIMEOUT", 300));
  s->control_timeout = static_cast<long>(sys::PositiveSetting("QV_UPDATE_CONTROL_TIMEOUT", 20));
  s->batch_max_bytes = sys::PositiveSetting("QV_UPDATE_BATCH_MAX_BYTES", 256ll << 20);
  s->control_max_bytes = sys::PositiveSetting("QV_UPDATE_CONTROL_MAX_BYTES", 64ll << 10);
  const long long batches = sys::PositiveSetting("QV_UPDATE_MAX_BATCHES", 20);
  // Capped before the cast, so that a huge setting cannot overflow the int: 50000 becomes 9999.
  s->max_batches = static_cast<int>(std::min<long long>(batches, 9999));
}

}  // namespace qv::net
