// qvsign: the publisher's tool for update batches and the workstation's tool
// for its FTP password.
//
//   qvsign keygen PUBLIC SECRET       makes a key pair: PUBLIC (64 hex digits,
//                                     installed as C:\QV\PRG\QVMANSC.PUB on
//                                     every workstation) and SECRET (kept by
//                                     the publisher, readable by its owner only)
//   qvsign sign SECRET BATCH NNNN SIG signs the batch file as batch NNNN: SIG
//                                     is the signature over "LOTE" + NNNN +
//                                     ".TXT" followed by the batch's bytes, to
//                                     publish as LOTE<NNNN>.SIG beside
//                                     LOTE<NNNN>.TXT
//   qvsign seal KEYFILE SEALED        reads the FTP password from the standard
//                                     input and seals it under KEYFILE (made,
//                                     readable by its owner only, when missing)
//                                     into SEALED
// All paths are host paths. Exit code 0 on success, 1 on a failure, 2 for a
// command line it does not take.
#include <sodium.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/net/update_settings.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"

namespace {

bool ReadWhole(const std::string& path, std::string* out) {
  return qv::sys::ReadHostFile(path, out) == 0;
}

// Writes a new file (never over an existing one, unless `replace`) with the
// given mode.
bool WriteNew(const std::string& path, const std::string& bytes, unsigned mode, bool replace) {
  std::unique_ptr<qv::sys::WritableFile> out;
  const auto how = replace ? qv::sys::WriteMode::kTruncate : qv::sys::WriteMode::kCreateNew;
  if (qv::sys::CurrentEnv().NewWritableFile(path, how, mode, &out) != 0) return false;
  const bool ok = out->Append(bytes) == 0;
  return out->Close() == 0 && ok;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "qvsign: %s\n", why.c_str());
  return 1;
}

bool FourDigits(const std::string& s) {
  if (s.size() != 4) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int Keygen(const std::string& pub_path, const std::string& secret_path) {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
  sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
  const std::string secret(reinterpret_cast<char*>(sk), sizeof sk);
  const bool ok = WriteNew(secret_path, secret, 0600, false) &&
                  WriteNew(pub_path, std::string(hex) + "\n", 0644, false);
  sodium_memzero(sk, sizeof sk);
  return ok ? 0 : Fail("cannot write the keys (they must not exist yet)");
}

int Sign(const std::string& secret_path, const std::string& batch_path,
         const std::string& number, const std::string& sig_path) {
  if (!FourDigits(number)) return Fail("the batch number has 4 digits");
  std::string secret, batch;
  if (!ReadWhole(secret_path, &secret) || secret.size() != crypto_sign_SECRETKEYBYTES) {
    return Fail("cannot read the secret key " + secret_path);
  }
  if (!ReadWhole(batch_path, &batch)) return Fail("cannot read the batch " + batch_path);
  const std::string message = "LOTE" + number + ".TXT" + batch;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(secret.data()));
  sodium_memzero(secret.data(), secret.size());
  return WriteNew(sig_path, std::string(reinterpret_cast<char*>(sig), sizeof sig), 0644, true)
             ? 0
             : Fail("cannot write " + sig_path);
}

int Seal(const std::string& key_path, const std::string& sealed_path) {
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::string why;
  const std::string sealed = qv::net::SealPassword(password, key_path, &why);
  sodium_memzero(password.data(), password.size());
  if (sealed.empty()) return Fail(why);
  return WriteNew(sealed_path, sealed, 0600, true) ? 0 : Fail("cannot write " + sealed_path);
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return Fail("libsodium cannot start");
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "keygen" && argc == 4) return Keygen(argv[2], argv[3]);
  if (cmd == "sign" && argc == 6) return Sign(argv[2], argv[3], argv[4], argv[5]);
  if (cmd == "seal" && argc == 4) return Seal(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: qvsign keygen PUBLIC SECRET\n"
               "       qvsign sign SECRET BATCH NNNN SIGNATURE\n"
               "       qvsign seal KEYFILE SEALED < password\n");
  return 2;
}
