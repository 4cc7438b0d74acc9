// QVMAN02's ledger export (action "M") and balance recomputation ("N"), from
// scripts: MOV.CSV byte for byte with the tank columns, "Salvo em: " and a
// configured viewer, the refusals, the administrator check, idempotence, a
// locked day rolling the whole ledger back, and item codes that cannot name a ledger file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/records/item_ledger_record.h"
#include "common/records/tank_reading_record.h"
#include "common/viewer/viewer.h"
#include "tests/items/qvman02_home.h"
#include "tests/support/record_holder.h"

namespace {

using qv::items::testing::kTankFile;
using qv::items::testing::NewItem;
using qv::items::testing::Qvman02Home;
using qv::testing::Digits;
using qv::testing::PutRecords;
using qv::testing::ReadRecords;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kLedger[] = "C:\\QV\\RAZ\\P-100.DTA";

// Garage blocks by number: opening, entries, issues, entry reversals, issue
// reversals, closing (ten-thousandths); then the two unit values.
struct Block {
  long long opening, entries, issues, entry_rev, issue_rev, closing;
};
std::string Day(const char* date, const std::vector<std::pair<int, Block>>& blocks,
                long long entry_value = 0, long long issue_value = 0) {
  std::string rec(qv::records::kItemLedgerRecordLength, '0');
  std::memcpy(rec.data(), date, 8);
  for (const auto& [g, b] : blocks) {
    std::string text;
    for (long long v : {b.opening, b.entries, b.issues, b.entry_rev, b.issue_rev, b.closing}) {
      text += Digits(v, 10);
    }
    rec.replace(qv::records::LedgerGarageOffset(g), 60, text);
  }
  rec.replace(368, 10, Digits(entry_value, 10));
  rec.replace(378, 10, Digits(issue_value, 10));
  return rec;
}

std::string Tank(const char* code, char garage, const char* date, long long initial,
                 long long final_reading, long long output, long long dipstick) {
  std::string rec(20, ' ');
  rec.replace(0, std::strlen(code), code);
  rec += garage;
  rec += date;
  rec += Digits(initial, 12) + Digits(final_reading, 12) + Digits(output, 8) + Digits(dipstick, 4);
  return rec;
}

std::string ExportRun(const char* code, const char* from, const char* to, const char* garage) {
  return std::string("expect SHOW-GERAL\n  set ITEM.CODIGO \"") + code + "\"\n  action 3\n" +
         "expect SHOW-GERAL\n  set DATA_INICIAL " + from + "\n  set DATA_FINAL " + to +
         "\n  set GARAGEM \"" + garage + "\"\n  action M\n";
}

class Qvman02Ledger : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.PutItems({NewItem("P-100", "ÓLEO DIESEL S10"), NewItem("SEM-RAZAO", "SEM MOVIMENTO")});
  }
  void SeedExportFixture() {
    PutRecords(qv::records::ItemLedgerDescriptor(), kLedger,
               {Day("20240228", {{1, {0, 10000, 0, 0, 0, 10000}}}),
                Day("20240301", {{1, {0, 1000000, 25000, 0, 0, 975000}},
                                 {2, {0, 500000, 0, 0, 0, 500000}}},
                    123456, 110000),
                Day("20240302", {{1, {975000, 0, 100000, 10000, 5000, 870000}}}),
                Day("20240305", {{1, {870000, 12345000, 0, 0, 0, 13215000}}}),
                Day("20240310", {{1, {13215000, 0, 10000, 0, 0, 13205000}}})});
    PutRecords(qv::records::TankReadingDescriptor(), kTankFile,
               {Tank("P-100", '1', "20240301", 1500, 1600, 120, 42),
                Tank("P-100", '1', "20240302", 1590, 1700, 100, 1234),
                Tank("P-100", '2', "20240301", 1, 2, 0, 9)});
  }
  void RunClean(const std::string& script, const std::string& user = "JOAO") {
    EXPECT_EQ(home_.Run(script + "  action Z\n", user), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::vector<std::string> Ledger() {
    return ReadRecords(qv::records::ItemLedgerDescriptor(), kLedger);
  }

  Qvman02Home home_;
};

const char kHeading[] =
    ";DATA;SALDO ANTERIOR;ENTRADAS;ESTORNO ENTRADAS;SAIDAS;ESTORNO SAIDAS;SALDO FINAL;"
    "VALOR ENTRADA;VALOR SAIDA;INICIAL TANQUE;FINAL TANQUE;REGUA;# ABASTECIMENTO;# LEITURA";

// Garage 1 from 1 to 5 March: the days before and after stay out, the other
// garage's movements and tank do not show, a day without readings shows
// zeros (and the jump from the last reading), the tank difference and the
// reading gap carry their signs.
TEST_F(Qvman02Ledger, ExportByteForByte) {
  SeedExportFixture();
  RunClean(ExportRun("P-100", "01032024", "05032024", "1") +
           "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\MOV.CSV\"\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  const std::string expected =
      std::string("P-100\r\n") + "\xD3LEO DIESEL S10\r\n" + kHeading + "\r\n" +
      // date;opening;entries;entry rev;issues;issue rev;closing;entry value;issue value;
      // initial;final;dipstick;unaccounted;gap
      ";01/03/2024;      0,0000;    100,0000;      0,0000;      2,5000;      0,0000;"
      "     97,5000;     12,3456;     11,0000;          1.500;          1.600;  42;"
      "        -20;          0\r\n"
      ";02/03/2024;     97,5000;      0,0000;      1,0000;     10,0000;      0,5000;"
      "     87,0000;      0,0000;      0,0000;          1.590;          1.700;1234;"
      "         10;         10\r\n"
      ";05/03/2024;     87,0000;  1.234,5000;      0,0000;      0,0000;      0,0000;"
      "  1.321,5000;      0,0000;      0,0000;              0;              0;   0;"
      "          0;      1.700\r\n";
  EXPECT_EQ(home_.Read("C/QV/TMP/MOV.CSV"), expected);
  // 176 characters per data line.
  EXPECT_EQ(expected.find("\r\n", expected.find(";01/03")) - expected.find(";01/03"), 176u);
  EXPECT_EQ(std::string(kHeading).size(), 166u);
}

// With a CSV program configured, it is started with the file as its one
// argument and nothing is said.
TEST_F(Qvman02Ledger, ExportOpensTheConfiguredViewer) {
  SeedExportFixture();
  const std::string args = home_.Host("viewer-args.txt").string();
  home_.Write("viewer.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + args + ".tmp'\nmv '" + args +
                               ".tmp' '" + args + "'\n");
  std::filesystem::permissions(home_.Host("viewer.sh"), std::filesystem::perms::owner_all);
  std::string setting(qv::common::kViewerSettingLength, ' ');
  setting.replace(0, 4, "CSV ");
  const std::string program = home_.Host("viewer.sh").string();
  setting.replace(qv::common::kViewerProgramOffset, program.size(), program);
  PutRecords(qv::common::ViewerSettingsDescriptor(), qv::common::kViewerSettingsPath, {setting});

  RunClean(ExportRun("P-100", "01032024", "01032024", "1") + "expect SHOW-GERAL\n");
  for (int i = 0; i < 500 && !home_.Exists("viewer-args.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(home_.Read("viewer-args.txt"), home_.Host("C/QV/TMP/MOV.CSV").string() + "|");
  EXPECT_EQ(home_.Read("C/QV/TMP/MOV.CSV").substr(0, 7), "P-100\r\n");
}

// The refusals and the cases that write no file give the export's own texts, and
// MOV.CSV is never made; ledger days all after the period give the three
// heading lines, not announced.
TEST_F(Qvman02Ledger, ExportRefusalsAndEmptyPeriods) {
  SeedExportFixture();
  RunClean(ExportRun("P-100", "05032024", "01032024", "1") +
           "expect MENSAGEM\n  message \"Datas inválidas\"\n" +
           ExportRun("P-100", "01032024", "05032024", "0") +
           "expect MENSAGEM\n  message \"Garagem inválida\"\n" +
           ExportRun("P-100", "01032024", "05032024", "7") +
           "expect MENSAGEM\n  message \"Garagem inválida\"\n" +
           ExportRun("P-100", "01032024", "05032024", "") +
           "expect MENSAGEM\n  message \"Garagem inválida\"\n" +
           ExportRun("SEM-RAZAO", "01032024", "05032024", "1") +  // no ledger file
           ExportRun("P-100", "11032024", "31122024", "1") +      // nothing from the first date
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  EXPECT_FALSE(home_.Exists("C/QV/TMP/MOV.CSV"));
  EXPECT_FALSE(home_.Exists("C/QV/RAZ/SEM-RAZAO.DTA"));

  RunClean(ExportRun("P-100", "06032024", "09032024", "1") + "expect SHOW-GERAL\n");
  EXPECT_EQ(home_.Read("C/QV/TMP/MOV.CSV"),
            std::string("P-100\r\n\xD3LEO DIESEL S10\r\n") + kHeading + "\r\n");
}

// Only "ADMIN" and "SUPERVISOR", exactly so, may recompute.
TEST_F(Qvman02Ledger, RecomputationIsForAdministrators) {
  SeedExportFixture();
  const std::vector<std::string> before = Ledger();
  for (const char* user : {"JOAO", "admin", "ADMIN2", " ADMIN"}) {
    RunClean("expect SHOW-GERAL\n  set ITEM.CODIGO P-100\n  action N\n"
             "expect MENSAGEM\n  message \"Usuário não autorizado para rotina\"\n"
             "expect SHOW-GERAL\n  check ESTADO 1\n",
             user);
    EXPECT_EQ(Ledger(), before) << user;
  }
}

// Days 1, 5 and 9 chained from zero in every garage, whatever the stored
// balances said; movements and unit values stay; below zero is held at zero;
// a second run changes nothing.
TEST_F(Qvman02Ledger, RecomputationChainsAndIsIdempotent) {
  PutRecords(qv::records::ItemLedgerDescriptor(), kLedger,
             {Day("20240301", {{1, {7, 100000, 20000, 0, 0, 1}}, {2, {0, 50000, 0, 0, 0, 50000}}},
                  11, 22),
              Day("20240305", {{1, {0, 0, 30000, 5000, 1000, 0}}, {2, {9, 0, 90000, 0, 0, 9}}}),
              Day("20240309", {{1, {0, 10000, 0, 0, 0, 10000}}, {2, {0, 20000, 0, 0, 0, 20000}}},
                  33, 44)});
  const std::vector<std::string> chained = {
      Day("20240301", {{1, {0, 100000, 20000, 0, 0, 80000}}, {2, {0, 50000, 0, 0, 0, 50000}}}, 11,
          22),
      Day("20240305", {{1, {80000, 0, 30000, 5000, 1000, 46000}}, {2, {50000, 0, 90000, 0, 0, 0}}}),
      Day("20240309", {{1, {46000, 10000, 0, 0, 0, 56000}}, {2, {0, 20000, 0, 0, 0, 20000}}}, 33,
          44)};
  for (const char* user : {"ADMIN", "SUPERVISOR"}) {
    RunClean("expect SHOW-GERAL\n  set ITEM.CODIGO P-100\n  action N\n"
             "expect SHOW-GERAL\n  check ESTADO 1\n",
             user);
    EXPECT_EQ(Ledger(), chained) << user;
  }
  // An item without a ledger file: nothing happens and nothing is said.
  RunClean("expect SHOW-GERAL\n  set ITEM.CODIGO SEM-RAZAO\n  action N\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n",
           "ADMIN");
  EXPECT_FALSE(home_.Exists("C/QV/RAZ/SEM-RAZAO.DTA"));
}

// The ledger is one run: a recalculation stopped on its last day (held
// locked by another workstation, or a closing balance that needs a seventh
// digit before the comma) rolls back the days before it, already chained in
// the run, and every day is left as it was, with the reason said.
TEST_F(Qvman02Ledger, RecomputationStoppedOnTheLastDayLeavesTheLedgerAsItWas) {
  struct Case {
    const char* name;
    long long last_entries;
    bool held;
    const char* message;
  };
  const Case cases[] = {
      {"held elsewhere", 10000, true, "Registro bloqueado"},
      {"balance too large", 2000000000, false, "Saldo excede o limite do campo"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> before = {
        Day("20240301", {{1, {5, 9000000000, 0, 0, 0, 5}}}),
        Day("20240305", {{1, {0, 10000, 0, 0, 0, 0}}}),
        Day("20240309", {{1, {0, c.last_entries, 0, 0, 0, 0}}})};
    qv::rf::RecordFile emptied(qv::records::ItemLedgerDescriptor());
    emptied.set_path(kLedger);
    ASSERT_TRUE(emptied.Open(qv::rf::OpenMode::kOutput).ok());
    emptied.Close();
    PutRecords(qv::records::ItemLedgerDescriptor(), kLedger, before);
    std::optional<qv::testing::RecordHolder> holder;
    if (c.held) {
      holder.emplace(qv::records::ItemLedgerDescriptor(), kLedger, "20240309", -1);
      ASSERT_TRUE(holder->locked()) << c.name;
    }
    RunClean(std::string("expect SHOW-GERAL\n  set ITEM.CODIGO P-100\n  action N\n"
                         "expect MENSAGEM\n  message \"") +
                 c.message + "\"\nexpect SHOW-GERAL\n  check ESTADO 1\n",
             "ADMIN");
    holder.reset();
    EXPECT_EQ(Ledger(), before) << c.name;
  }
}

// An item code that cannot name a file is refused with the name check's
// message, for the export and the recomputation alike, and no file appears
// or changes anywhere.
TEST_F(Qvman02Ledger, RefusedItemCodeTouchesNoFile) {
  SeedExportFixture();
  RunClean("expect SHOW-GERAL\n  action Z\n");  // the program's own start-up files
  std::filesystem::remove(home_.Host("transcript.txt"));
  const std::vector<std::string> before = home_.Files();
  auto refused = [](const char* code) {
    return ExportRun(code, "01032024", "05032024", "1") +
           "expect MENSAGEM\n  message \"Nome de arquivo inválido: " + code + "\"\n" +
           "expect SHOW-GERAL\n  action N\n" +
           "expect MENSAGEM\n  message \"Nome de arquivo inválido: " + code + "\"\n";
  };
  RunClean(refused("../../DTA/QVMAN02") + refused("..") + refused("A/B") +
           refused("C:\\\\AUTOEXEC") + "expect SHOW-GERAL\n",
           "ADMIN");
  std::vector<std::string> after = home_.Files();
  std::erase_if(after, [](const std::string& f) { return f == "transcript.txt" || f == "script.txt"; });
  std::vector<std::string> expected = before;
  std::erase_if(expected, [](const std::string& f) { return f == "script.txt"; });
  EXPECT_EQ(after, expected);
  EXPECT_EQ(home_.Items().size(), 2u);
}

}  // namespace
