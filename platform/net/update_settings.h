// UpdateServerSettings: where the set-up library fetches its update batches
// and value files from. Read from the process's environment, like every
// setting of the platform layer (docs/settings.md):
//
//   QV_UPDATE_HOST             the server's host name or address; no default.
//                              Unset, it fails at the connection, as an
//                              unreachable server does
//   QV_UPDATE_USER             the account; no default
//   QV_UPDATE_PASSWORD         the password in clear, for a workstation that
//                              keeps it in its environment; otherwise
//   QV_UPDATE_PASSWORD_FILE    the password sealed (libsodium secretbox) by
//                              the signing tool, default C:\QV\PRG\QVMANSC.PWD,
//   QV_UPDATE_KEY_FILE         under this workstation's key, a host file that
//                              only its owner may read (default
//                              $HOME/.config/qvfleet/update.key). A key file
//                              that others can read, or a seal that does not
//                              open, gives no password at all
//   QV_UPDATE_FOLDER           the folder on the server, default PELDIX
//   QV_UPDATE_PORT             default 21
//   QV_UPDATE_TLS              "offered" (default): TLS when the server offers
//                              it, plain FTP otherwise; "required": the
//                              server must offer it and its certificate is
//                              verified; "off": plain FTP only
//   QV_UPDATE_CA_FILE          the certificates to verify against (default
//                              the system's store)
//   QV_UPDATE_CONNECT_TIMEOUT  seconds for the connection, default 15
//   QV_UPDATE_STALL_TIMEOUT    seconds a server may stay silent or a transfer
//                              below one byte per second, default 30
//   QV_UPDATE_BATCH_TIMEOUT    seconds a whole batch may take, default 300;
//                              a server that trickles above the stall limit
//                              is ended by it
//   QV_UPDATE_CONTROL_TIMEOUT  seconds the connection, the folder and each
//                              small file (a signature, a value file) may
//                              take, default 20
//   QV_UPDATE_BATCH_MAX_BYTES  the largest batch fetched, default 256 MiB
//   QV_UPDATE_CONTROL_MAX_BYTES the largest signature or value file fetched,
//                              default 64 KiB
//   QV_UPDATE_MAX_BATCHES      the batches one start fetches at most,
//                              default 20; the rest wait for the next start
// A fetch past its time or size fails as any failed transfer does.
//
// Every text is used up to its first blank and at most 255 characters, as the
// fields the transfer was written against hold them.
#pragma once

#include <string>

namespace qv::net {

enum class TlsUse { kOff, kWhenOffered, kRequired };

struct UpdateServerSettings {
  std::string host;
  std::string account;
  std::string password;  // never logged, shown or put into a URL
  std::string folder = "PELDIX";
  int port = 21;
  TlsUse tls = TlsUse::kWhenOffered;
  std::string ca_file;
  long connect_timeout = 15;
  long stall_timeout = 30;
  long batch_timeout = 300;
  long control_timeout = 20;
  long long batch_max_bytes = 256ll << 20;
  long long control_max_bytes = 64ll << 10;
  int max_batches = 20;
};

// The kind of file a fetch brings, which sets its time and size limits.
enum class FetchKind { kBatch, kControl };

UpdateServerSettings ReadUpdateServerSettings();

// Only the time, size and count limits of the settings above (no password is
// opened), as UpdateServerSettings holds them.
void ReadUpdateLimits(UpdateServerSettings* s);

// A setting's text as the transfer takes it: up to the first blank, at most
// 255 characters.
std::string SettingText(const char* value);

// Opens a password sealed by SealPassword with the key in `key_file` (host
// paths). Empty when the key file can be read by others than its owner, when
// either file is missing or the seal does not open.
std::string OpenSealedPassword(const std::string& sealed_file, const std::string& key_file);

// Seals a password under the key in `key_file`, making the key (readable by
// its owner only) when the file does not exist. Returns the sealed bytes, ""
// on a failure with `why` set.
std::string SealPassword(const std::string& password, const std::string& key_file,
                         std::string* why);

}  // namespace qv::net
