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

// The bytes a batch's signature covers.
std::string SignedMessage(std::string_view signed_name, std::string_view batch_bytes);

// True only when the key file holds a key, the signature file holds one
// signature and it verifies over the batch (all system paths).
bool VerifyBatch(std::string_view batch_path, std::string_view signed_name,
                 std::string_view signature_path, std::string_view key_path = kPublicKeyPath);

}  // namespace qvmansc
