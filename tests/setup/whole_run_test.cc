// Whole starts against the test server: record 1 byte for byte after each
// start, the files each start leaves, and what it asked the server for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/setup/support/batches.h"
#include "tests/setup/support/setup_home.h"

namespace {

namespace fs = std::filesystem;
using namespace qvmansc::testing;

// A workstation set up on the data root "C:", pointed at the server, with the
// publisher's public key installed.
struct Station {
  // The served folder lies inside the workstation's own folder, under server/. The members are
  // built in the order they are declared, so home exists by the time its path is needed for
  // server.
  Station(const char* record, ServerOptions options = {})
      : home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"}), server(home.Host("server"), options) {
    home.SetUp(record);
    home.UseServer(server);
    home.Write("C/QV/PRG/QVMANSC.PUB", key.public_hex + "\n");
  }
  // Publishes batch nnnn (a RAR with the entries) and its signature.
  void Publish(const std::string& nnnn, const std::vector<Entry>& entries) {
    const std::string batch = WriteRar4(entries);
    // The RAR is published with the extension .TXT, the name that Sign also puts into the signed
    // message.
    server.Put("PELDIX/LOTE" + nnnn + ".TXT", batch);
    server.Put("PELDIX/LOTE" + nnnn + ".SIG", Sign(key, nnnn, batch));
  }
  // Takes the paths from the SIZE commands, so a file that was asked for but does not exist is
  // listed too. A name that appears here was requested, not necessarily received.
  std::vector<std::string> Fetched() const {
    std::vector<std::string> out;
    for (const std::string& c : server.Commands()) {
      if (c.rfind("SIZE ", 0) == 0) out.push_back(c.substr(5));
    }
    return out;
  }
  std::vector<std::string> TmpFiles() const {
    std::vector<std::string> out;
    for (const std::string& f : home.Files()) {
      if (f.rfind("C/QV/TMP/", 0) == 0) out.push_back(f.substr(9));
    }
    return out;
  }

  // Destruction runs backwards through these members: the server stops before home removes the
  // folder it serves.
  KeyPair key;
  SetupHome home;
  TestFtpServer server;
};

TEST(SetupWholeRun, OneBatchThenAMissingOne) {
  // The record reads 0000 last batch, 000000 last value file, 0000010000 value, 00000000 date of
  // the last start (ddmmyyyy). The other records in these tests split the same way, 4 + 6 + 10 + 8
  // digits.
  Station r("0000000000000001000000000000");
  ASSERT_TRUE(r.server.running());
  // The second entry has the name of the batch itself; the check below expects it not to stay in
  // the program folder.
  r.Publish("0001", {{"qvman15.so", "nova"}, {"LOTE0001.TXT", "notas do lote"}});
  r.server.Put("PELDIX/RI000001.TXT", "0000012500\r\n");
  EXPECT_EQ(r.home.Run(), '0');
  // Batch 1 arrived and was installed; batch 2 is missing; the value file of
  // the first attempt was imported at the end.
  EXPECT_EQ(r.home.Config(), "0001000001000001250010022024");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "nova");
  EXPECT_FALSE(r.home.Exists("C/QV/PRG/LOTE0001.TXT"));
  EXPECT_EQ(r.TmpFiles(), std::vector<std::string>{});
  EXPECT_FALSE(r.home.Exists("C/QV/PRG/LOG_ERRO.TXT"));
  // Each attempt asks for a batch, for its signature if the batch was there, and for a value file.
  // The missing batch 2 ends the series, but its value file is still asked for.
  EXPECT_EQ(r.Fetched(),
            (std::vector<std::string>{"/PELDIX/LOTE0001.TXT", "/PELDIX/LOTE0001.SIG",
                                      "/PELDIX/RI000001.TXT", "/PELDIX/LOTE0002.TXT",
                                      "/PELDIX/RI000002.TXT"}));

  // A second start on the same day makes no connection.
  r.server.ClearCommands();
  // The date in the record is already today's, which is enough to skip the server.
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.server.Commands(), std::vector<std::string>{});
  EXPECT_EQ(r.home.Config(), "0001000001000001250010022024");

  // The next day asks for batch 2 again, with the value file after the one
  // imported.
  r.home.FixClock("20240211", "083000");
  r.server.ClearCommands();
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.Fetched(),
            (std::vector<std::string>{"/PELDIX/LOTE0002.TXT", "/PELDIX/RI000002.TXT"}));
  // Nothing arrived, yet the date moves on to the 11th: a start that reached the server counts for
  // its day.
  EXPECT_EQ(r.home.Config(), "0001000001000001250011022024");
}

TEST(SetupWholeRun, TwoBatches) {
  // Batch 5 and value file 10 are the last ones known, so the start goes on with 6 and 11.
  Station r("0005000010000001000001012024");
  ASSERT_TRUE(r.server.running());
  r.Publish("0006", {{"qvman15.so", "seis"}});
  r.Publish("0007", {{"qvman15.so", "sete"}, {"qvman20.so", "sete"}});
  // Only number 12 exists. The missing 11 neither stops the series nor shifts the numbering: the
  // second attempt asks for 12, and the record ends with 000012 and 0000030000.
  r.server.Put("PELDIX/RI000012.TXT", "0000030000\r\n");
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Config(), "0007000012000003000010022024");
  // Both batches hold this file, so the content shows that 7 was installed after 6.
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "sete");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN20.so"), "sete");
  EXPECT_EQ(r.Fetched(),
            (std::vector<std::string>{"/PELDIX/LOTE0006.TXT", "/PELDIX/LOTE0006.SIG",
                                      "/PELDIX/RI000011.TXT", "/PELDIX/LOTE0007.TXT",
                                      "/PELDIX/LOTE0007.SIG", "/PELDIX/RI000012.TXT",
                                      "/PELDIX/LOTE0008.TXT", "/PELDIX/RI000013.TXT"}));
}

TEST(SetupWholeRun, Batch9999IsFollowedBy0000) {
  // Both counters stand at their highest value, 9999 and 999999, and the next number of each is
  // all zeros.
  Station r("9999999999000001000001012024");
  ASSERT_TRUE(r.server.running());
  r.Publish("0000", {{"qvman15.so", "zero"}});
  EXPECT_EQ(r.home.Run(), '0');
  // The batch number has wrapped to 0000. The value file number stays at 999999 because RI000000
  // was asked for but not found.
  EXPECT_EQ(r.home.Config(), "0000999999000001000010022024");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "zero");
  EXPECT_EQ(r.Fetched(),
            (std::vector<std::string>{"/PELDIX/LOTE0000.TXT", "/PELDIX/LOTE0000.SIG",
                                      "/PELDIX/RI000000.TXT", "/PELDIX/LOTE0001.TXT",
                                      "/PELDIX/RI000001.TXT"}));
}

// A batch that was fetched but cannot be used must not be fetched again at every start: its number
// goes into the record, the failure goes into the log, and the next batch still gets its turn.
TEST(SetupWholeRun, BatchesThatFailTheCheckOrTheUnpackingStillCountAsArrived) {
  const struct {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get at the key, server and
    // folders through the Station they are given.
    void (*publish)(Station&);
  } cases[] = {
      {"no signature",
       [](Station& r) { r.server.Put("PELDIX/LOTE0001.TXT", WriteRar4({{"qvman15.so", "nova"}})); }},
      {"the signature of another number",
       [](Station& r) {
         const std::string batch = WriteRar4({{"qvman15.so", "nova"}});
         r.server.Put("PELDIX/LOTE0001.TXT", batch);
         r.server.Put("PELDIX/LOTE0001.SIG", Sign(r.key, "0002", batch));
       }},
      {"another key",
       [](Station& r) {
         const std::string batch = WriteRar4({{"qvman15.so", "nova"}});
         r.server.Put("PELDIX/LOTE0001.TXT", batch);
         // The temporary pair signs correctly for itself, but its public key is not the one
         // installed.
         r.server.Put("PELDIX/LOTE0001.SIG", Sign(KeyPair(), "0001", batch));
       }},
      {"a refused entry", [](Station& r) { r.Publish("0001", {{"qvman15.so", "nova"}, {"../x", "x"}}); }},
      {"no key installed",
       [](Station& r) {
         r.Publish("0001", {{"qvman15.so", "nova"}});
         // The Station has already installed the key, so the case takes it away again; batch 2
         // then has nothing to be checked against either.
         fs::remove(r.home.Host("C/QV/PRG/QVMANSC.PUB"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Station r("0000000000000001000001012024");
    ASSERT_TRUE(r.server.running());
    r.home.Write("C/QV/PRG/QVMAN15.so", "velha");
    c.publish(r);
    // A good batch after the bad one shows whether the series goes on.
    r.Publish("0002", {{"qvman20.so", "dois"}});
    EXPECT_EQ(r.home.Run(), '0');
    // Without a key, batch 2 fails the check as well.
    const bool no_key = std::string(c.name) == "no key installed";
    // One line for each failed batch: one in most cases, two when no key is installed.
    std::vector<std::string> log = {"Erro gravação da atualização"};
    if (no_key) log.push_back(log[0]);
    EXPECT_EQ(r.home.LogLines(), log);
    // Both batches count, so the number is 0002 even in the case where neither could be installed.
    EXPECT_EQ(r.home.Config(), "0002000000000001000010022024");
    EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "velha");
    // Once logged, the failed batch and its signature leave C:\QV\TMP.
    EXPECT_FALSE(r.home.Exists("C/QV/TMP/LOTE0001.RAR"));
    EXPECT_FALSE(r.home.Exists("C/QV/TMP/LOTE0001.SIG"));
    EXPECT_EQ(r.home.Exists("C/QV/PRG/QVMAN20.so"), !no_key);
  }
}

TEST(SetupWholeRun, AnUnreachableServerThenASecondStartOnTheSameDay) {
  Station r("0003000003000001000001012024");
  ASSERT_TRUE(r.server.running());
  r.Publish("0004", {{"qvman15.so", "quatro"}});
  // A batch of the number about to be fetched goes before the connection is
  // tried, even when it then fails.
  r.home.Write("C/QV/TMP/LOTE0004.RAR", "de antes");
  // Port 1 on the local address is expected to have no listener, so the connection fails at once
  // while the real server keeps running.
  r.home.Set("QV_UPDATE_PORT", "1");
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.LogLines(), std::vector<std::string>{"Erro conexão FTP - ATU"});
  // Unlike a batch that fails its check, a failed connection leaves the record as it was. The old
  // date is what lets the second start on the same day try again.
  EXPECT_EQ(r.home.Config(), "0003000003000001000001012024");
  EXPECT_FALSE(r.home.Exists("C/QV/TMP/LOTE0004.RAR"));

  r.home.Set("QV_UPDATE_PORT", std::to_string(r.server.port()));
  EXPECT_EQ(r.home.Run(), '0');
  // The log of the failed start is gone after one that succeeds.
  EXPECT_FALSE(r.home.Exists("C/QV/PRG/LOG_ERRO.TXT"));
  EXPECT_EQ(r.home.Config(), "0004000003000001000010022024");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "quatro");
}

TEST(SetupWholeRun, AMissingTmpFolderIsMadeBeforeTheFirstFetch) {
  Station r("0000000000000001000001012024");
  ASSERT_TRUE(r.server.running());
  // The Station makes this folder, so it has to be removed to get the missing state.
  fs::remove_all(r.home.Host("C/QV/TMP"));
  r.Publish("0001", {{"qvman15.so", "nova"}});
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Config(), "0001000000000001000010022024");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "nova");
}

// One start fails to connect and the next one succeeds, so the search covers the files left after
// both.
TEST(SetupWholeRun, ThePasswordAppearsNowhere) {
  Station r("0000000000000001000001012024");
  ASSERT_TRUE(r.server.running());
  r.Publish("0001", {{"qvman15.so", "nova"}});
  r.home.Set("QV_UPDATE_PORT", "1");
  EXPECT_EQ(r.home.Run(), '0');
  r.home.Set("QV_UPDATE_PORT", std::to_string(r.server.port()));
  EXPECT_EQ(r.home.Run(), '0');
  for (const std::string& f : r.home.Files()) {
    // The served folder belongs to the server and not to the workstation, so it is left out of the
    // search.
    if (f.rfind("server/", 0) == 0) continue;
    EXPECT_EQ(r.home.Read(f).find(r.server.password()), std::string::npos) << f;
  }
  for (const std::string& c : r.server.Commands()) {
    EXPECT_EQ(c.find(r.server.password()), std::string::npos) << c;
  }
}

// The password comes from a sealed file and a key instead of the environment. It reaches the
// sealing tool through a variable and a pipe, so it is not among the tool's arguments.
TEST(SetupWholeRun, ASealedPassword) {
  Station r("0000000000000001000001012024");
  ASSERT_TRUE(r.server.running());
  r.Publish("0001", {{"qvman15.so", "nova"}});
  // UseServer has set this variable; it has to go, or the start would not depend on the sealed
  // file.
  unsetenv("QV_UPDATE_PASSWORD");
  const fs::path key = r.home.Host("chave/update.key");
  // The key's folder must exist before the tool runs, and the permission change below needs the
  // key file in place.
  fs::create_directories(key.parent_path());
  // The workstation's administrator types the password into the tool.
  const auto sealed = r.home.Run(
      {"/bin/sh", "-c", "printf '%s\\n' \"$PW\" | \"$1\" seal \"$2\" \"$3\"", "sh",
       (qv::testing::BuildProgramFolder() / "qvsign").string(), key.string(),
       r.home.Host("C/QV/PRG/QVMANSC.PWD").string()},
      {"PW=" + r.server.password()});
  ASSERT_EQ(sealed.exit_code, 0) << sealed.err;
  EXPECT_TRUE(r.home.Exists("C/QV/PRG/QVMANSC.PWD"));
  r.home.Set("QV_UPDATE_KEY_FILE", key.string());
  // The key readable by others gives no password: the login fails.
  fs::permissions(key, fs::perms::group_read, fs::perm_options::add);
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.LogLines(), std::vector<std::string>{"Erro conexão FTP - ATU"});
  fs::permissions(key, fs::perms::group_read, fs::perm_options::remove);
  // The failed login left the record's old date, so this start on the same day connects again, now
  // with a key that only its owner can read.
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Config(), "0001000000000001000010022024");
}

}  // namespace
