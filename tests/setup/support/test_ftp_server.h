// The test update server: tests/setup/support/ftp_server.py run by Debian's
// own /usr/bin/python3 (which holds pyftpdlib, whatever python3 the path finds
// first), unprivileged, on 127.0.0.1 and a free high port, serving a folder of
// the test to one throwaway account. Started by the constructor, which waits
// until it listens; ended by the destructor, by its own process id.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/net/update_settings.h"

namespace qvmansc::testing {

struct ServerOptions {
  std::string tls = "none";  // "offer" or "require" (a certificate is made for it)
  bool stall_retr = false;
  std::string truncate;      // a file name whose RETR is cut halfway
  bool trickle = false;      // every RETR at two bytes a second
  long long answer_all = -1; // every RETR, of any name, answered with this many bytes
  bool hide_size = false;    // SIZE never tells a size
  std::string password = "segredo-do-teste";
};

class TestFtpServer {
 public:
  // `folder` is the served root (a host folder, made when missing).
  TestFtpServer(const std::filesystem::path& folder, ServerOptions options = {});
  ~TestFtpServer();
  TestFtpServer(const TestFtpServer&) = delete;
  TestFtpServer& operator=(const TestFtpServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return options_.password; }
  // The certificate the TLS server presents (PEM), for QV_UPDATE_CA_FILE.
  std::filesystem::path certificate() const { return work_ / "cert.pem"; }
  // Puts a file into the served root ("PELDIX/LOTE0001.TXT").
  void Put(const std::string& relative, const std::string& bytes) const;
  // The commands received so far, one per line (PASS without its argument).
  std::vector<std::string> Commands() const;
  void ClearCommands() const;

  // The client's settings for this server (short timeouts), for tests that
  // drive the FTP client themselves.
  qv::net::UpdateServerSettings ClientSettings() const;

  // The settings (NAME=VALUE) that point the set-up library at this server.
  std::vector<std::pair<std::string, std::string>> Settings() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path work_;
  ServerOptions options_;
  std::string user_ = "atualiza";
  pid_t pid_ = -1;
  int port_ = 0;
};

// The folder of the test server's script.
std::filesystem::path ServerScript();

}  // namespace qvmansc::testing
