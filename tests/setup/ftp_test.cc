// The FTP client against the test server: the commands of an attempt, the
// failures that count as an unreachable server, a missing or failed fetch, a
// stalled server, and TLS.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/net/ftp_transfer.h"
#include "tests/setup/support/setup_home.h"
#include "tests/support/saved_settings.h"

namespace {

using namespace qvmansc::testing;
using qv::net::FtpTransfer;

qv::net::UpdateServerSettings SettingsOf(const TestFtpServer& server) {
  return server.ClientSettings();
}

// The four steps depend on each other in this order, and the chain stops at the first that fails,
// so false can come from any of them.
bool Connect(FtpTransfer& ftp) {
  return ftp.LoadInternetLibrary() && ftp.OpenInternetSession() && ftp.ConnectUpdateServer() &&
         ftp.EnterUpdateFolder();
}

TEST(SetupFtp, TheCommandsOfAnAttemptInOrder) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA"});
  TestFtpServer server(home.Host("server"));
  ASSERT_TRUE(server.running());
  server.Put("PELDIX/RI000006.TXT", "0000020000\r\n");
  // The run must turn 5 into 6 and 1 into 2, and put the date 10022024 in the last eight digits,
  // which start as zeros.
  home.SetUp("0000000005000001000000000000");
  home.UseServer(server);
  home.Set("QV_UPDATE_PASSWORD", server.password());
  EXPECT_EQ(home.Run(), '0');
  // The server offers no TLS here, so the login goes on in plain FTP. No
  // batch 0001 on the server: no log line, the date set, the value file
  // of the advanced number fetched all the same.
  bool exists = true;
  EXPECT_EQ(home.LogLines(&exists), std::vector<std::string>{});
  EXPECT_FALSE(exists);
  EXPECT_EQ(home.Config(), "0000000006000002000010022024");
  // The exact list also fixes what is not sent: LOTE0001.TXT gets a SIZE but no RETR, because the
  // server does not have it, while RI000006.TXT gets both. The two AUTH attempts come before the
  // login, and the server's record masks the password.
  EXPECT_EQ(server.Commands(),
            (std::vector<std::string>{"AUTH TLS", "AUTH SSL", "USER atualiza", "PASS ****", "PWD",
                                      "CWD /PELDIX", "PASV", "TYPE I",
                                      "SIZE /PELDIX/LOTE0001.TXT", "PASV",
                                      "SIZE /PELDIX/RI000006.TXT", "RETR /PELDIX/RI000006.TXT",
                                      "QUIT"}));
}

// Each row spoils one setting of a server that otherwise works. The outcome is the same for all:
// the run still returns '0', logs one line and leaves the configuration unchanged, so neither the
// numbers nor the date move on without a connection.
TEST(SetupFtp, UnreachableServerOrFolder) {
  const struct {
    const char* name;
    const char* setting;
    const char* value;
  } cases[] = {
      {"a wrong password", "QV_UPDATE_PASSWORD", "errada"},
      {"a wrong account", "QV_UPDATE_USER", "outro"},
      {"a missing folder", "QV_UPDATE_FOLDER", "FALTA"},
      {"a closed port", "QV_UPDATE_PORT", "1"},
      {"no host", "QV_UPDATE_HOST", ""},
      {"a host that is no host name", "QV_UPDATE_HOST", "x@127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/DTA"});
    TestFtpServer server(home.Host("server"));
    ASSERT_TRUE(server.running());
    // The batch is there to be fetched, so its absence from the workstation below comes from the
    // failed connection and not from an empty server.
    server.Put("PELDIX/LOTE0001.TXT", "lote");
    home.SetUp("0000000005000001000001012024");
    home.UseServer(server);
    // Comes after UseServer so that it replaces the working value. An empty value in the table
    // means the variable is removed, not set to an empty text.
    if (*c.value) {
      home.Set(c.setting, c.value);
    } else {
      unsetenv(c.setting);
    }
    EXPECT_EQ(home.Run(), '0');
    EXPECT_EQ(home.LogLines(), std::vector<std::string>{"Erro conexão FTP - ATU"});
    EXPECT_EQ(home.Config(), "0000000005000001000001012024");
    EXPECT_FALSE(home.Exists("C/QV/TMP/LOTE0001.RAR"));
  }
}

TEST(SetupFtp, AFailedFetchLeavesNoFile) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  ServerOptions options;
  // The server breaks off this one file, which is made 200000 bytes long; the other file is sent
  // whole over the same connection.
  options.truncate = "RI000001.TXT";
  TestFtpServer server(home.Host("server"), options);
  ASSERT_TRUE(server.running());
  server.Put("PELDIX/RI000001.TXT", std::string(200000, '7'));
  server.Put("PELDIX/RI000002.TXT", "0000020000\r\n");
  home.Write("C/QV/TMP/RI000001.TXT", "o anterior");
  FtpTransfer ftp(SettingsOf(server));
  ASSERT_TRUE(Connect(ftp));
  EXPECT_FALSE(ftp.FetchServerFile("/PELDIX/RI000001.TXT", "C:\\QV\\TMP\\RI000001.TXT"));
  EXPECT_EQ(ftp.transfer_failed(), '1');
  // The failed fetch left the old file as it was and nothing beside it; the
  // connection still serves the next fetch.
  EXPECT_EQ(home.Read("C/QV/TMP/RI000001.TXT"), "o anterior");
  EXPECT_TRUE(ftp.FetchServerFile("/PELDIX/RI000002.TXT", "C:\\QV\\TMP\\RI000002.TXT"));
  EXPECT_FALSE(ftp.FetchServerFile("/PELDIX/FALTA.TXT", "C:\\QV\\TMP\\FALTA.TXT"));
  ftp.CloseInternetHandles();
  EXPECT_EQ(home.Read("C/QV/TMP/RI000002.TXT"), "0000020000\r\n");
  std::vector<std::string> tmp;
  // Listing the folder shows more than reading the two files would: a partial or temporary file
  // left beside them would appear here, and so would one for FALTA.TXT.
  for (const std::string& f : home.Files()) {
    if (f.rfind("C/QV/TMP/", 0) == 0) tmp.push_back(f);
  }
  EXPECT_EQ(tmp, (std::vector<std::string>{"C/QV/TMP/RI000001.TXT", "C/QV/TMP/RI000002.TXT"}));
}

TEST(SetupFtp, AStalledServerIsEndedByTheTimeout) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  ServerOptions options;
  // The server stalls at RETR, so connecting and entering the folder still work and only the fetch
  // has to time out.
  options.stall_retr = true;
  TestFtpServer server(home.Host("server"), options);
  ASSERT_TRUE(server.running());
  server.Put("PELDIX/LOTE0001.TXT", "lote");
  FtpTransfer ftp(SettingsOf(server));
  ASSERT_TRUE(Connect(ftp));
  // A steady clock is not moved by changes to the system time, so the limit measures real waiting.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ftp.FetchServerFile("/PELDIX/LOTE0001.TXT", "C:\\QV\\TMP\\LOTE0001.RAR"));
  // Bounded by the stall timeout (3 seconds here), not by the server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(home.Exists("C/QV/TMP/LOTE0001.RAR"));
}

// An empty client setting keeps what SettingsOf gives, and the table then expects a connection
// with or without TLS on the server. With "required" the connection stands only if the server
// offers TLS and its certificate can be checked against the given file; both other rows must fail.
TEST(SetupFtp, Tls) {
  const struct {
    const char* name;
    const char* server_tls;
    const char* client_tls;
    bool use_ca;
    bool connects;
    bool encrypted;
  } cases[] = {
      {"offered and taken", "offer", "", false, true, true},
      {"not offered: plain FTP", "none", "", false, true, false},
      {"required, offered, certificate verified", "offer", "required", true, true, true},
      {"required, offered, certificate unknown", "offer", "required", false, false, false},
      {"required but not offered", "none", "required", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    ServerOptions options;
    options.tls = c.server_tls;
    TestFtpServer server(home.Host("server"), options);
    ASSERT_TRUE(server.running());
    server.Put("PELDIX/LOTE0001.TXT", "lote");
    qv::net::UpdateServerSettings s = SettingsOf(server);
    if (std::string(c.client_tls) == "required") s.tls = qv::net::TlsUse::kRequired;
    // The test server's own certificate serves as the authority file, which is what lets the check
    // succeed.
    if (c.use_ca) s.ca_file = server.certificate().string();
    FtpTransfer ftp(s);
    EXPECT_EQ(Connect(ftp), c.connects);
    if (c.connects) {
      EXPECT_TRUE(ftp.FetchServerFile("/PELDIX/LOTE0001.TXT", "C:\\QV\\TMP\\LOTE0001.RAR"));
      EXPECT_EQ(home.Read("C/QV/TMP/LOTE0001.RAR"), "lote");
    }
    ftp.CloseInternetHandles();
    const std::vector<std::string> commands = server.Commands();
    // PROT P is the FTP command that turns on encryption of the data connection, so finding it
    // shows that the files are covered and not only the commands.
    const bool protected_data =
        std::find(commands.begin(), commands.end(), "PROT P") != commands.end();
    // For a connection that failed the table expects false whatever commands were recorded, hence
    // the second condition.
    EXPECT_EQ(protected_data && c.connects, c.encrypted);
    // Over a required TLS that fails, no password was sent.
    if (!c.connects) {
      for (const std::string& line : commands) EXPECT_NE(line, "PASS ****");
    }
  }
}

TEST(SetupFtp, ProxiesInTheEnvironmentAreIgnored) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  TestFtpServer server(home.Host("server"));
  ASSERT_TRUE(server.running());
  server.Put("PELDIX/LOTE0001.TXT", "lote");
  // Both variables name a port where no proxy is expected to listen, so a client that obeyed them
  // could not connect.
  setenv("ftp_proxy", "http://127.0.0.1:1", 1);
  setenv("all_proxy", "http://127.0.0.1:1", 1);
  FtpTransfer ftp(SettingsOf(server));
  // The result is kept and the variables are removed before it is checked, so they do not reach
  // the tests that follow.
  const bool connected = Connect(ftp);
  unsetenv("ftp_proxy");
  unsetenv("all_proxy");
  EXPECT_TRUE(connected);
}

// In an FTP URL the first slash only ends the host name, and the path counts from the login
// folder; %2F makes it start at the root. Blank and # are encoded because # would otherwise begin
// a fragment. The doubled slash, as it arises from the root folder "/" plus "/LOTE0001.TXT", is
// folded into one.
TEST(SetupFtp, RemoteNamesAreAbsoluteAndEncoded) {
  EXPECT_EQ(qv::net::RemoteUrlPath("/PELDIX/LOTE0042.TXT"), "%2FPELDIX/LOTE0042.TXT");
  EXPECT_EQ(qv::net::RemoteUrlPath("/A B/x#y"), "%2FA%20B/x%23y");
  EXPECT_EQ(qv::net::RemoteUrlPath("//LOTE0001.TXT"), "%2FLOTE0001.TXT");
}

}  // namespace

namespace {

TEST(SetupFtp, SettingsAreTakenUpToTheirFirstBlank) {
  SetupHome home({"C/QV/PRG"});
  const struct {
    const char* name;
    const char* value;
  } settings[] = {{"QV_UPDATE_HOST", "atualiza.frota.local resto"},
                  {"QV_UPDATE_USER", "conta x"},
                  {"QV_UPDATE_PASSWORD", "senha y"},
                  {"QV_UPDATE_FOLDER", "  "},
                  {"QV_UPDATE_PORT", "2121"},
                  {"QV_UPDATE_TLS", "required"},
                  {"QV_UPDATE_STALL_TIMEOUT", "0"}};
  // The folder is set but blank, which gives an empty folder; further down, with the variable
  // unset, the default PELDIX applies. The two cases must stay apart.
  for (const auto& s : settings) home.Set(s.name, s.value);
  const qv::net::UpdateServerSettings s = qv::net::ReadUpdateServerSettings();
  EXPECT_EQ(s.host, "atualiza.frota.local");
  EXPECT_EQ(s.account, "conta");
  EXPECT_EQ(s.password, "senha");
  EXPECT_EQ(s.folder, "");
  EXPECT_EQ(s.port, 2121);
  EXPECT_EQ(s.tls, qv::net::TlsUse::kRequired);
  EXPECT_EQ(s.stall_timeout, 30) << "a timeout that is not above 0 keeps its default";

  // Unset, the folder is PELDIX and TLS is used when offered; no host.
  qv::testing::ClearQvSettings();
  const qv::net::UpdateServerSettings d = qv::net::ReadUpdateServerSettings();
  EXPECT_EQ(d.host, "");
  EXPECT_EQ(d.folder, "PELDIX");
  EXPECT_EQ(d.port, 21);
  EXPECT_EQ(d.tls, qv::net::TlsUse::kWhenOffered);
}

// An empty folder setting becomes the path "/", and adding "/LOTE0001.TXT" to it gives a name with
// two slashes that must still reach the file.
TEST(SetupFtp, ABlankFolderIsTheServersRoot) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  TestFtpServer server(home.Host("server"));
  ASSERT_TRUE(server.running());
  server.Put("LOTE0001.TXT", "na raiz");
  qv::net::UpdateServerSettings s = SettingsOf(server);
  s.folder = "";
  FtpTransfer ftp(s);
  ASSERT_TRUE(Connect(ftp));
  EXPECT_EQ(ftp.folder_path(), "/");
  EXPECT_TRUE(ftp.FetchServerFile(ftp.folder_path() + "/LOTE0001.TXT", "C:\\QV\\TMP\\L.RAR"));
  ftp.CloseInternetHandles();
  EXPECT_EQ(home.Read("C/QV/TMP/L.RAR"), "na raiz");
  const std::vector<std::string> c = server.Commands();
  // The client changes to the root explicitly and does not rely on the folder the login happens to
  // start in.
  EXPECT_NE(std::find(c.begin(), c.end(), "CWD /"), c.end());
}

}  // namespace
