// The check of an update batch before it is unpacked: a detached Ed25519
// signature published beside the batch ("LOTE" + nnnn + ".SIG", 64 bytes),
// over the batch's remote name ("LOTE" + nnnn + ".TXT") followed by its bytes,
// so that a signed batch cannot be offered again under another number. The
// public key is installed with the program as C:\QV\PRG\QVMANSC.PUB: 64
// hexadecimal digits (32 bytes), an optional line end after them.
#pragma once

#include <string>
#include <string_view>

namespace qvmansc {

inline constexpr char kPublicKeyPath[] = "C:\\QV\\PRG\\QVMANSC.PUB";
// The highest batch number installed, and the key that signed it: one line,
// the four digits, a blank and the key as QVMANSC.PUB holds it.
inline constexpr char kInstalledPath[] = "C:\\QV\\PRG\\QVMANSC.INS";

// The bytes a batch's signature covers.
std::string SignedMessage(std::string_view signed_name, std::string_view batch_bytes);

// True only when the key file holds a key, the signature file holds one
// signature and it verifies over the batch (all system paths).
// The batch is read only when it is a regular file of at most
// `max_batch_bytes`.
bool VerifyBatch(std::string_view batch_path, std::string_view signed_name,
                 std::string_view signature_path, std::size_t max_batch_bytes,
                 std::string_view key_path = kPublicKeyPath);

// The batch counter wraps after 9999, and a batch's signature covers its
// number only, so an old signed batch would be taken again once the counter
// comes round. A batch is refused when the key that verifies it already
// installed a number as high or higher (kInstalledPath); a new key starts
// afresh. InstalledKey is the key as its file holds it ("" when there is
// none), read before the unpacking, since a batch may bring the next key;
// RecordInstalled keeps the number with the key that verified the batch.
std::string InstalledKey(std::string_view key_path = kPublicKeyPath);
bool InstalledBefore(std::string_view batch4, const std::string& key,
                     std::string_view record_path = kInstalledPath);
void RecordInstalled(std::string_view batch4, const std::string& key,
                     std::string_view record_path = kInstalledPath);

}  // namespace qvmansc
