// QVMAN20 as a whole module, run through the loader with its screens answered
// from a dialog script and a stand-in chart window that records the chart
// files at each of its calls; today is 15 March 2025.
#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "charts/chart_selection/layout.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/charts/chart_fixtures.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qvman20::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(Qvman20Definition, AgreesWithTheProgramLayout) {
  qv::forms::ProgramLayout layout;
  layout.program = kProgram;
  layout.version = kVersion;
  layout.size = kSize;
  layout.message_offset = kMessage;
  layout.message_width = kMessageWidth;
  layout.fields = {
      {"GRAFICO", kChartCode, 1},        {"GARAGEM1", kGarageFlags, 1},
      {"GARAGEM6", kGarageFlags + 5, 1}, {"VEICULO", kVehicleCode, 9},
      {"TAB01", kCodeList1, 6600},       {"TAB02", kCodeList2, 6600},
      {"TAB03", kCodeList3, 6600},       {"TAB04", kCodeList4, 6600},
      {"TAB05", kCodeList5, 6600},       {"TAB05[2].CODIGO", kCodeList5 + 33, 3},
      {"COD_TAB01", kSelectedCodes, 3},  {"COD_TAB05", kSelectedCodes + 12, 3},
      {"QTDE_TAB01", kCounts, 3},        {"QTDE_TAB05", kCounts + 12, 3},
      {"CIRETRAN", kTail + 30, 30},      {"EMPRESA", kTail + 60, 30},
      {"PINTURA", kTail + 90, 15},       {"CIDADE", kTail + 105, 40},
      {"GRUPO", kTail + 145, 2},         {"DIESEL_S10", kFuelSelectors, 1},
      {"ELETRICO", kFuelSelectors + 6, 1}, {"TIPO1", kTypeSelectors, 1},
      {"TIPO5", kTypeSelectors + 4, 1},
  };
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN20.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

class Qvman20 : public ::testing::Test {
 protected:
  Qvman20() {
    home_.FixClock("20250315", "103000");
    home_.Install("QVMAN20.so");
    home_.Install("QVMAN20.qvf");
    home_.Install("QVGRA.so", QV_TEST_CHARTS_DIR);
    for (int n = 1; n <= 5; ++n) {
      home_.Write("C/QV/DTA/TAB0" + std::to_string(n) + ".INI",
                  qv::sys::FromUtf8("001 TODOS\r\n00" + std::to_string(n + 1) + " CÓDIGO\r\n"));
    }
  }

  int Run(const std::string& script) {
    home_.UseScript(script);
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN20", {});
  }
  std::vector<std::string> Failures() const { return qvman20::testing::TranscriptFailures(home_); }
  std::string ChartWindowCalls() const { return home_.Read("C/QV/TMP/QVGRA-CALLS.TXT"); }
  void PutVehicles(const std::vector<std::string>& v) const {
    qv::testing::PutRecords(qv::records::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA", v);
  }
  void PutTotals(const std::vector<std::string>& t) const {
    qv::testing::PutRecords(qv::records::MonthlyTotalsDescriptor(), "C:\\QV\\DTA\\QVMAN23.DTA",
                            t);
  }

  qv::testing::TempWorkstation home_{"qvman20"};
};

std::string Calls(const std::string& title, const std::vector<std::string>& points) {
  std::string out = "QVGRA\n[GRAF1]\n" + qv::sys::FromUtf8(title) + "\r\n[GRAF2]\n";
  for (const std::string& p : points) out += p + "\r\n";
  return out;
}

// Leaving at once: the shared files are created, the tables loaded, and no
// chart is made.
TEST_F(Qvman20, LeavesOnChartCodeZero) {
  Run("expect INICIA\n"
      "  check GRAFICO 0\n"
      "  check GARAGEM1 0\n"
      "  check COD_TAB01 000\n"
      "  check QTDE_TAB03 002\n"
      "  check TAB02[2] raw \"003CÓDIGO\"\n"
      "  check DIESEL_S10 0\n"
      "  action 0\n");
  EXPECT_THAT(Failures(), IsEmpty());
  EXPECT_THAT(home_.Procedures("QVMAN20"), ElementsAre("-", "INICIA"));
  EXPECT_TRUE(home_.Exists("C/QV/DTA/QVMAN01.DTA"));
  EXPECT_TRUE(home_.Exists("C/QV/DTA/QVMAN23.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/TMP/GRAF1.DTA"));
  EXPECT_EQ(ChartWindowCalls(), "");
}

// Two charts in one run, the selection kept between them; a code that is no
// chart (a row picked in a code list) shows the screen again and draws
// nothing.
TEST_F(Qvman20, ChartsTheSelectionAndKeepsIt) {
  std::string other = ChartVehicle("BBB0002", "2024", "06");
  qv::sys::PutText(other.data() + qv::records::vehicle::kMakeCode.offset, 3, "003");
  PutVehicles({ChartVehicle("AAA0001", "2024", "06"), other});
  PutTotals({Totals("AAA0001", {{1, 2025, 31, 0, 0, 0, 0, 150000, 300000, 0},
                                {3, 2025, 15, 0, 0, 3, 0, 0, 0, 0}}),
             Totals("BBB0002", {{1, 2025, 31, 0, 0, 0, 0, 999999, 1, 0}})});
  Run("expect INICIA\n"
      "  set GARAGEM1 1\n"
      "  set DIESEL_S10 1\n"
      "  set TIPO1 1\n"
      "  select TAB02 1\n"          // code 001: no restriction on the make
      "expect INICIA\n"
      "  check COD_TAB02 001\n"
      "  action 2\n"
      "expect INICIA\n"
      "  check DIESEL_S10 1\n"
      "  set COD_TAB02 003\n"       // only BBB0002
      "  action 1\n"
      "expect INICIA\n"
      "  action 0\n");
  EXPECT_THAT(Failures(), IsEmpty());
  std::vector<std::string> first, second;
  const char* labels[] = {"JAN/2025", "FEV/2025", "MAR/2025", "ABR/2024", "MAI/2024", "JUN/2024",
                          "JUL/2024", "AGO/2024", "SET/2024", "OUT/2024", "NOV/2024", "DEZ/2024"};
  for (int m = 1; m <= 12; ++m) {
    const std::string x = qv::testing::Digits(m * 100, 11);
    // Both vehicles: January's preventive 1,149,999 against corrective
    // 300,001. The second chart, make 003 only, has no March downtime of
    // AAA0001 (which would be 20.00).
    first.push_back("01" + x + (m == 1 ? "00000038333" : "00000000000") + labels[m - 1]);
    second.push_back("01" + x + "00000000000" + labels[m - 1]);
  }
  EXPECT_EQ(ChartWindowCalls(),
            Calls("ÍNDICE PREVENTIVA X CORRETIVA", first) + Calls("DOWN TIME VEICULO", second));
}

// A typed vehicle is charted without the filter, by the plate as typed.
TEST_F(Qvman20, TypedVehicleBypassesTheFilter) {
  PutVehicles({ChartVehicle("AAA0001", "2020", "01")});
  PutTotals({Totals("AAA0001", {{3, 2025, 15, 0, 0, 3, 0, 0, 0, 0}})});
  Run("expect INICIA\n"
      "  set VEICULO AAA0001\n"
      "  action 1\n"
      "expect INICIA\n"
      "  set VEICULO aaa0001\n"
      "  action 1\n"
      "expect INICIA\n"
      "  action 0\n");
  EXPECT_THAT(Failures(), IsEmpty());
  const std::string calls = ChartWindowCalls();
  // 3 days down of 15: 20.00 % in March, then nothing for the small letters.
  EXPECT_THAT(calls, HasSubstr("010000000030000000002000MAR/2025"));
  EXPECT_EQ(calls.find("010000000030000000002000MAR/2025"),
            calls.rfind("010000000030000000002000MAR/2025"));
}

TEST_F(Qvman20, MissingTableIsSaidAndChartsGoOn) {
  std::remove(home_.Host("C/QV/DTA/TAB03.INI").c_str());
  Run("expect MENSAGEM\n"
      "  message \"Tabela TAB03 não localizada\"\n"
      "expect INICIA\n"
      "  check QTDE_TAB03 000\n"
      "  check QTDE_TAB04 002\n"
      "  action C\n"
      "expect INICIA\n"
      "  action 0\n");
  EXPECT_THAT(Failures(), IsEmpty());
  EXPECT_THAT(ChartWindowCalls(), HasSubstr("IDADE"));
}

// A totals file that cannot be read: the scan ends, the form says why, and
// the chart shows what was summed.
TEST_F(Qvman20, FileFailureIsSaidAndTheChartComes) {
  PutVehicles({ChartVehicle("AAA0001", "2020", "01")});
  home_.Write("C/QV/DTA/QVMAN23.DTA", "not a data file");
  Run("expect INICIA\n"
      "  set VEICULO AAA0001\n"
      "  action 8\n"
      "expect MENSAGEM\n"
      "expect INICIA\n"
      "  action 0\n");
  EXPECT_THAT(Failures(), IsEmpty());
  EXPECT_THAT(ChartWindowCalls(), HasSubstr("MANUTEN"));
  bool said = false;
  for (const std::string& line : home_.Transcript()) {
    if (line.rfind("QVMAN20 MENSAGEM", 0) == 0) said = line.find("message=\"\"") == std::string::npos;
  }
  EXPECT_TRUE(said);
}

// A forms failure on a later call ends the loop: no chart is drawn.
TEST_F(Qvman20, FormsFailureEndsTheLoop) {
  ::testing::internal::CaptureStdout();
  Run("expect INICIA\n"
      "  action 3\n"
      "  fail 12\n");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("Dialog Error00012"));
  EXPECT_EQ(ChartWindowCalls(), "");
}

}  // namespace
}  // namespace qvman20::testing
