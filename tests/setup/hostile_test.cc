// Hostile update servers, batches and local files: a server that trickles,
// that answers every name or sends a huge file; an archive that expands past
// its bound; an old batch offered again after the counter wrapped; staging
// files of a killed unpacking; FIFOs, huge sparse files and links among the
// value files. Every server here runs on 127.0.0.1 and ends by itself; the
// limits are set low by each test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/net/ftp_transfer.h"
#include "platform/unpack/unpack.h"
#include "tests/setup/support/batches.h"
#include "tests/setup/support/setup_home.h"

namespace {

namespace fs = std::filesystem;
using namespace qvmansc::testing;

std::vector<std::string> TmpFiles(const SetupHome& home) {
  std::vector<std::string> out;
  for (const std::string& f : home.Files()) {
    if (f.rfind("C/QV/TMP/", 0) == 0) out.push_back(f.substr(9));
  }
  return out;
}

struct HostileStation {
  explicit HostileStation(ServerOptions options,
                          const char* record = "0000000000000001000001012024")
      : home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"}), server(home.Host("server"), options) {
    home.SetUp(record);
    home.UseServer(server);
    home.Write("C/QV/PRG/QVMANSC.PUB", key.public_hex + "\n");
    home.Set("QV_UPDATE_BATCH_TIMEOUT", "2");
    home.Set("QV_UPDATE_CONTROL_TIMEOUT", "2");
  }
  void Publish(const std::string& nnnn, const std::vector<Entry>& entries, const KeyPair& by) {
    const std::string batch = WriteRar4(entries);
    server.Put("PELDIX/LOTE" + nnnn + ".TXT", batch);
    server.Put("PELDIX/LOTE" + nnnn + ".SIG", Sign(by, nnnn, batch));
  }
  KeyPair key;
  SetupHome home;
  TestFtpServer server;
};

TEST(SetupHostileServer, ATricklingServerIsEndedByTheOverallLimit) {
  ServerOptions options;
  options.trickle = true;
  HostileStation r(options);
  ASSERT_TRUE(r.server.running());
  // 200 bytes at two a second would take 100 seconds; the stall limit never
  // fires, since the bytes keep coming.
  r.server.Put("PELDIX/LOTE0001.TXT", std::string(200, 'x'));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  // A transfer failure: the batch did not arrive, nothing is left of it.
  EXPECT_EQ(r.home.Config(), "0000000000000001000010022024");
  EXPECT_EQ(TmpFiles(r.home), std::vector<std::string>{});
}

TEST(SetupHostileServer, AServerThatAnswersEveryNameGetsABoundedNumberOfFetches) {
  ServerOptions options;
  options.answer_all = 1000;
  HostileStation r(options);
  ASSERT_TRUE(r.server.running());
  r.server.Put("PELDIX/LEIA.TXT", "");
  r.home.Set("QV_UPDATE_MAX_BATCHES", "3");
  EXPECT_EQ(r.home.Run(), '0');
  // Three batches arrived, each failed its check and was removed once
  // logged; the check date went back, so that the next start goes on.
  EXPECT_EQ(r.home.LogLines(), std::vector<std::string>(3, "Erro gravação da atualização"));
  EXPECT_EQ(r.home.Config(), "0003000000000001000001012024");
  for (const std::string& f : TmpFiles(r.home)) {
    EXPECT_EQ(f.rfind("LOTE", 0), std::string::npos) << f;
  }
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Config(), "0006000000000001000001012024");
}

TEST(SetupHostileServer, AFileOverItsSizeLimitFailsTheFetch) {
  const struct {
    const char* name;
    bool hide_size;
    qv::net::FetchKind kind;
    long long bytes;
  } cases[] = {
      {"a batch whose size is told", false, qv::net::FetchKind::kBatch, 200000},
      {"a batch whose size is not told", true, qv::net::FetchKind::kBatch, 200000},
      {"a control file whose size is not told", true, qv::net::FetchKind::kControl, 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    ServerOptions options;
    options.answer_all = c.bytes;
    options.hide_size = c.hide_size;
    TestFtpServer server(home.Host("server"), options);
    ASSERT_TRUE(server.running());
    server.Put("PELDIX/LEIA.TXT", "");
    qv::net::UpdateServerSettings s = server.ClientSettings();
    s.batch_max_bytes = 100000;
    s.control_max_bytes = 10000;
    qv::net::FtpTransfer ftp(s);
    ASSERT_TRUE(ftp.LoadInternetLibrary() && ftp.OpenInternetSession() &&
                ftp.ConnectUpdateServer() && ftp.EnterUpdateFolder());
    EXPECT_FALSE(ftp.FetchServerFile("/PELDIX/LOTE0001.TXT", "C:\\QV\\TMP\\LOTE0001.RAR", c.kind));
    ftp.CloseInternetHandles();
    EXPECT_EQ(TmpFiles(home), std::vector<std::string>{});
  }
}

TEST(SetupHostileBatch, AnArchiveThatExpandsPastItsBoundWritesNothing) {
  const std::string zeros(4 << 20, '\0');
  const struct {
    const char* name;
    std::string archive;
    long long max_bytes;
    bool ok;
  } cases[] = {
      {"a few kilobytes that expand to 4 MiB: past the ratio",
       WriteArchive("zip", {{"QVMAN15.so", zeros}}), 1ll << 30, false},
      {"stored entries past the total",
       WriteRar4({{"QVMAN15.so", std::string(3000, 'a')}, {"QVMAN16.so", std::string(3000, 'b')}}),
       5000, false},
      {"10 KB of tar with a sparse entry of a terabyte",
       WriteArchive("tar", {{"QVMAN15.so", "abcd", Entry::kFile, 0644, 1ll << 40}}), 1ll << 30,
       false},
      {"within both", WriteRar4({{"QVMAN15.so", std::string(3000, 'a')}}), 5000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/TMP"});
    const std::vector<std::string> before = home.Files();
    home.Write("C/QV/TMP/LOTE0001.RAR", c.archive);
    qv::unpack::UnpackOptions options;
    options.max_total_bytes = c.max_bytes;
    const qv::unpack::UnpackResult r = qv::unpack::UnpackBatch(
        home.Host("C/QV/TMP/LOTE0001.RAR").string(), home.Host("C/QV/PRG").string(), options);
    EXPECT_EQ(r.ok, c.ok) << r.why;
    std::vector<std::string> added;
    for (const std::string& f : home.Files()) {
      if (f.rfind("C/QV/PRG/", 0) == 0 &&
          std::find(before.begin(), before.end(), f) == before.end()) {
        added.push_back(f.substr(9));
      }
    }
    EXPECT_EQ(added, c.ok ? std::vector<std::string>{"QVMAN15.so"} : std::vector<std::string>{});
  }
}

TEST(SetupHostileBatch, TheUnpackerTakesItsBoundFromTheSettings) {
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  home.Write("C/QV/TMP/LOTE0001.RAR", WriteRar4({{"QVMAN15.so", std::string(3000, 'a')}}));
  home.Set("QV_UNPACK_MAX_BYTES", "1000");
  const auto r = home.Run({(home.Host("C/QV/PRG/UNRAR")).string(), "e", "-y",
                           "C:\\QV\\TMP\\LOTE0001.RAR", "C:\\QV\\PRG\\"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(home.Exists("C/QV/PRG/QVMAN15.so"));
}

TEST(SetupHostileBatch, AWrappedCounterRefusesANumberItInstalled) {
  HostileStation r(ServerOptions{}, "9998000000000001000001012024");
  ASSERT_TRUE(r.server.running());
  // The server still holds the old batch 0000 of the same key.
  r.Publish("9999", {{"qvman15.so", "9999"}}, r.key);
  r.Publish("0000", {{"qvman15.so", "velha"}}, r.key);
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "9999");
  EXPECT_EQ(r.home.LogLines(), std::vector<std::string>{"Erro gravação da atualização"});
  EXPECT_EQ(r.home.Config(), "0000000000000001000010022024");
}

// The publisher's way through the wrap: batch 9999, signed with the old key,
// brings the next key; 0000 on are signed with it. A batch of the old key is
// then refused whatever its number.
TEST(SetupHostileBatch, ANewKeyShippedInBatch9999StartsTheNumbersAfresh) {
  HostileStation r(ServerOptions{}, "9998000000000001000001012024");
  ASSERT_TRUE(r.server.running());
  KeyPair next;
  r.Publish("9999", {{"qvman15.so", "9999"}, {"QVMANSC.PUB", next.public_hex + "\n"}}, r.key);
  r.Publish("0000", {{"qvman15.so", "nova série"}}, next);
  r.Publish("0001", {{"qvman15.so", "chave velha"}}, r.key);
  EXPECT_EQ(r.home.Run(), '0');
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMAN15.so"), "nova série");
  EXPECT_EQ(r.home.Read("C/QV/PRG/QVMANSC.PUB"), next.public_hex + "\n");
  EXPECT_EQ(r.home.LogLines(), std::vector<std::string>{"Erro gravação da atualização"});
}

TEST(SetupHostileBatch, StagingFilesOfAKilledUnpackingGoAtTheNextStart) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"});
  home.SetUp((std::string("0003000005000001250") + "0" + kTodayDdMm).c_str());
  home.Write("C/QV/PRG/.qvunrar-a1b2c3", std::string(1000, 'x'));
  home.Write("C/QV/PRG/.qvunrar-old-d4e5f6", "velha");
  home.Write("C/QV/PRG/QVMAN15.so", "inteira");
  EXPECT_EQ(home.Run(), '0');
  EXPECT_FALSE(home.Exists("C/QV/PRG/.qvunrar-a1b2c3"));
  EXPECT_FALSE(home.Exists("C/QV/PRG/.qvunrar-old-d4e5f6"));
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN15.so"), "inteira");
}

TEST(SetupHostileFiles, FifosHugeFilesAndLinksAmongTheValueFilesStayUnread) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"});
  const std::string checked = std::string("0003000005000001250") + "0" + kTodayDdMm;
  home.SetUp(checked.c_str());
  ASSERT_EQ(::mkfifo(home.Host("C/QV/TMP/RI000007.TXT").c_str(), 0600), 0);
  {
    // A gigabyte that takes no room: a first line of digits, then a hole.
    home.Write("C/QV/TMP/RI000008.TXT", "0000020000\r\n");
    ASSERT_EQ(::truncate(home.Host("C/QV/TMP/RI000008.TXT").c_str(), 1ll << 30), 0);
  }
  home.Write("outside.txt", "0000030000\r\n");
  fs::create_symlink(home.Host("outside.txt"), home.Host("C/QV/TMP/RI000009.TXT"));
  EXPECT_EQ(home.Run(), '0');
  EXPECT_EQ(home.Config(), checked);
  for (const char* name : {"RI000007.TXT", "RI000008.TXT", "RI000009.TXT"}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(home.Host(std::string("C/QV/TMP/") + name)))) << name;
  }
  EXPECT_EQ(home.Read("outside.txt"), "0000030000\r\n");
}

}  // namespace
