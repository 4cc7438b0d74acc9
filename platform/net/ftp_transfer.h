// The update server's FTP client: the six operations the update download
// calls, in this order, on one FtpTransfer per attempt:
//
//   LoadInternetLibrary   the network library is made ready (once a process)
//   OpenInternetSession   a session; direct, proxies of the environment ignored
//   ConnectUpdateServer   connects and logs in with the account and password,
//                         so that a wrong host or account fails here
//   EnterUpdateFolder     changes to "/" + folder on the server
//   FetchServerFile       fetches one file (an absolute remote name such as
//                         "/PELDIX/LOTE0042.TXT") onto a local system path,
//                         byte for byte, replacing the local file; any number
//                         of times on the same connection
//   CloseInternetHandles  closes the connection and the session, once each
//
// Each operation returns true when it succeeded; every failure sets the
// transfer-failed flag to "1", which no operation sets back to "0" (the
// caller does, before an attempt). Nothing here logs or retries.
//
// How the transfer stays safe:
//   * passive mode, binary transfers, remote names absolute (written %2F in
//     the URL, so that they never depend on the login folder);
//   * the account and password go to the library as options of their own,
//     never into a URL; nothing is traced;
//   * TLS as the settings say: used when the server offers it, or required,
//     when the server's certificate is verified (the system's store or the
//     CA file of the settings) and a failed check fails the connection;
//   * connection and stall timeouts bound every step, so a silent server ends
//     the attempt instead of holding up the start; each step has an overall
//     time limit as well (a batch's own, longer one; the connection, the
//     folder and a small file's shorter one), so that a server that trickles
//     just above the stall limit is ended too;
//   * a fetch stops, and fails, when the file grows past its kind's size
//     limit: a server cannot fill the disk;
//   * a fetch writes beside its target under a temporary name, renames it over
//     the target only once complete, and removes it on a failure: a local file
//     of that name is either the whole remote file or untouched.
#pragma once

#include <string>
#include <string_view>

#include "platform/net/update_settings.h"

namespace qv::net {

class FtpTransfer {
 public:
  explicit FtpTransfer(UpdateServerSettings settings);
  ~FtpTransfer();  // closes what is still open
  FtpTransfer(const FtpTransfer&) = delete;
  FtpTransfer& operator=(const FtpTransfer&) = delete;

  bool LoadInternetLibrary();
  bool OpenInternetSession();
  bool ConnectUpdateServer();
  bool EnterUpdateFolder();
  bool FetchServerFile(std::string_view remote_name, std::string_view local_win_path,
                       FetchKind kind = FetchKind::kBatch);
  void CloseInternetHandles();

  // TransferFailed: '0' or '1'.
  char transfer_failed() const { return failed_; }
  void set_transfer_failed(char c) { failed_ = c; }

  // "/" + folder: the folder entered, and the start of every remote name.
  std::string folder_path() const { return "/" + settings_.folder; }

 private:
  bool Fail();
  bool Perform(const std::string& url, bool nobody, void* sink, long timeout);
  std::string ServerUrl() const;

  UpdateServerSettings settings_;
  void* session_ = nullptr;  // the library's handle; the connection lives in it
  bool connected_ = false;
  char failed_ = '0';
};

// The URL path of an absolute remote name: "%2F" and each segment
// percent-encoded ("/PELDIX/LOTE0042.TXT" -> "%2FPELDIX/LOTE0042.TXT").
std::string RemoteUrlPath(std::string_view remote_name);

}  // namespace qv::net
