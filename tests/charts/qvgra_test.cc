// QVGRA, the chart window, under the scripted front end with a recording
// chart library in place of PLOTVIEW: the command records byte for byte, the
// reading of the chart files, print and fit around the charts, unknown
// events and forms failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/support/handler_front_end.h"
#include "charts/chart_window/layout.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/charts/chart_fixtures.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace qvgra::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// One recorded call: entry [handle type command series text X Y] nul.
std::string Rec(const char* entry, const char* handle, const char* type, const char* command,
                const char* series, const std::string& text, const char* x, const char* y) {
  return std::string(entry) + " [" + handle + Pad(type, 5) + Pad(command, 5) + series +
         Pad(text, 30) + x + y + "] nul";
}
constexpr char kZero[] = "000000000,00";

TEST(QvgraDefinition, AgreesWithTheProgramLayout) {
  qv::forms::ProgramLayout layout;
  layout.program = kProgram;
  layout.version = kVersion;
  layout.size = kSize;
  layout.fields = {{"EVENTO", kEvent, kEventWidth}, {"JANELA", kHandle, kHandleWidth}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVGRA.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
  std::shared_ptr<const qv::forms::Definition> def;
  std::string why;
  ASSERT_EQ(qv::forms::LoadDefinition(definition, &def, &why), qv::forms::LoadResult::kOk) << why;
  EXPECT_EQ(def->host_field, "JANELA");
  EXPECT_EQ(def->action_width(), kEventWidth);
  for (auto [code, event] : {std::pair{'1', kBar}, {'2', kPie}, {'3', kLine}, {'4', kPrint},
                             {'5', kFit}, {'0', kClose}}) {
    ASSERT_NE(def->FindWideCode(code), nullptr) << code;
    EXPECT_EQ(def->FindWideCode(code)->chars, event);
  }
}

class Qvgra : public ::testing::Test {
 protected:
  Qvgra() {
    home_.Install("QVGRA.so");
    home_.Install("QVGRA.qvf");
    home_.Install("PLOTVIEW.so", QV_TEST_CHARTS_DIR);
    home_.Write("C/QV/TMP/GRAF1.DTA", "CHART TITLE\r\n");
    home_.Write("C/QV/TMP/GRAF2.DTA",
                "010000000010000000012345JAN/2025\r\n"
                "010000000120000000000001DEZ/2024\r\n"
                "020000000020000000000050FEV/2025\r\n");
  }
  int Run(const std::string& script) {
    home_.UseScript(script);
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVGRA.DLL", {});
  }
  std::vector<std::string> Calls() const {
    return qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/PLOTVIEW-CALLS.TXT"));
  }
  std::vector<std::string> Failures() const { return qvman20::testing::TranscriptFailures(home_); }
  qv::testing::TempWorkstation home_{"qvgra"};
};

std::vector<std::string> Chart(const char* type, bool pie) {
  const char* h = "00000007";
  std::vector<std::string> out = {
      Rec("mostrargrafico", h, type, "", "00", "CHART TITLE", kZero, kZero),
      Rec("montargrafico", h, type, "serie", "01", "CHART TITLE", kZero, kZero),
      Rec("montargrafico", h, type, "valor", "01", "JAN/2025", "000000001,00", "000000123,45"),
      Rec("montargrafico", h, type, "valor", "01", "DEZ/2024", "000000012,00", "000000000,01"),
  };
  if (!pie) {
    out.push_back(
        Rec("montargrafico", h, type, "valor", "02", "FEV/2025", "000000002,00", "000000000,50"));
  }
  return out;
}

TEST_F(Qvgra, BarPieAndLineByteForByte) {
  Run("expect GRAFICO\n"
      "  check EVENTO 999999\n"
      "  set JANELA 00000007\n"
      "  action 000100\n"
      "expect GRAFICO\n"
      "  action 2\n"          // the pie, by its one-character code
      "expect GRAFICO\n"
      "  action 000300\n"
      "expect GRAFICO\n"
      "  action 000000\n");
  EXPECT_THAT(Failures(), IsEmpty());
  std::vector<std::string> expected = {"load"};
  for (auto [type, pie] : {std::pair{"barra", false}, {"pizza", true}, {"linha", false}}) {
    for (const std::string& line : Chart(type, pie)) expected.push_back(line);
  }
  expected.push_back("close-all");
  EXPECT_THAT(Calls(), ElementsAreArray(expected));
  // One window served again on every turn, then closed; the transcript shows
  // the events and the handle.
  const std::vector<std::string> t = home_.Transcript();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_THAT(t[0], HasSubstr("QVGRA GRAFICO first"));
  EXPECT_THAT(t[0], HasSubstr("action=\"000100\""));
  EXPECT_THAT(t[0], HasSubstr("JANELA=\"00000007\""));
  EXPECT_THAT(t[1], HasSubstr("action=\"000200\""));
  EXPECT_THAT(t[3], HasSubstr("action=\"000000\""));
  EXPECT_EQ(t[4], "QVGRA - close");
  EXPECT_EQ(qv::forms::OpenSessions(), 0);
}

// Blank lines of GRAF1.DTA name no series and are not counted; a seventh
// name is not sent; a pie takes the first name only; a series field that is
// not two digits ends the points.
TEST_F(Qvgra, ReadsTheChartFilesAsTheyStand) {
  home_.Write("C/QV/TMP/GRAF1.DTA",
              "T1\r\n\r\nS2\r\nS3\r\n   \r\nS4\r\nS5\r\nS6\r\nS7\r\n");
  home_.Write("C/QV/TMP/GRAF2.DTA",
              "030000000010000000000100JAN/2025\r\n"
              "0A0000000020000000000200FEV/2025\r\n"
              "010000000030000000000300MAR/2025\r\n");
  Run("expect GRAFICO\n"
      "  action 000300\n"
      "expect GRAFICO\n"
      "  action 000200\n"
      "expect GRAFICO\n"
      "  action 000000\n");
  EXPECT_THAT(Failures(), IsEmpty());
  const char* h = "00000000";
  EXPECT_THAT(Calls(),
              ElementsAre("load", Rec("mostrargrafico", h, "linha", "", "00", "T1", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "01", "T1", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "02", "S2", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "03", "S3", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "04", "S4", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "05", "S5", kZero, kZero),
                          Rec("montargrafico", h, "linha", "serie", "06", "S6", kZero, kZero),
                          Rec("montargrafico", h, "linha", "valor", "03", "JAN/2025",
                              "000000001,00", "000000001,00"),
                          Rec("mostrargrafico", h, "pizza", "", "00", "T1", kZero, kZero),
                          Rec("montargrafico", h, "pizza", "serie", "01", "T1", kZero, kZero),
                          "close-all"));
}

TEST_F(Qvgra, PrintAndFitAroundTheCharts) {
  Run("expect GRAFICO\n"
      "  action 000400\n"       // print before any chart
      "expect GRAFICO\n"
      "  action 000500\n"       // fit before any chart
      "expect GRAFICO\n"
      "  set JANELA 12\n"
      "  action 000100\n"
      "expect GRAFICO\n"
      "  action 000200\n"
      "expect GRAFICO\n"
      "  action 000400\n"       // prints the pie, the chart last built
      "expect GRAFICO\n"
      "  action 000000\n");
  EXPECT_THAT(Failures(), IsEmpty());
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "load");
  EXPECT_EQ(calls[1], Rec("imprimirgrafico", "00000000", "", "", "00", "", kZero, kZero));
  EXPECT_EQ(calls[2], "refreshgrafico -");
  EXPECT_EQ(calls[calls.size() - 2], Rec("imprimirgrafico", "00000012", "pizza", "valor", "01",
                                         "DEZ/2024", "000000012,00", "000000000,01"));
  EXPECT_EQ(calls.back(), "close-all");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "load"), 1);
}

// An empty GRAF1.DTA: a blank title and no series names; the points are
// still sent.
TEST_F(Qvgra, EmptyTitleFile) {
  home_.Write("C/QV/TMP/GRAF1.DTA", "");
  Run("expect GRAFICO\n"
      "  action 000100\n"
      "expect GRAFICO\n"
      "  action 000000\n");
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[1], Rec("mostrargrafico", "00000000", "barra", "", "00", "", kZero, kZero));
  EXPECT_THAT(calls[2], HasSubstr("valor01JAN/2025"));
}

// An event the window does not know changes nothing and the form comes
// again; a window closed by the user is "000000".
TEST_F(Qvgra, UnknownEventChangesNothing) {
  auto fe = qv::forms::UseHandlers();
  fe->Add([](qv::forms::FormCall& call) {
    std::memcpy(call.data(), "000600", 6);
    return 0;
  });
  fe->Add([](qv::forms::FormCall& call) {
    call.set_action('0');
    return 0;
  });
  qv::loader::CallProgram("C:\\QV\\PRG\\QVGRA.DLL", {});
  EXPECT_EQ(fe->pending(), 0u);
  EXPECT_THAT(fe->calls(), ElementsAre("GRAFICO", "GRAFICO"));
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_EQ(qv::forms::OpenSessions(), 0);
}

// A forms failure ends the loop as a close does: the error line, the "Q"
// call, and back to the caller.
TEST_F(Qvgra, FormsFailureClosesTheWindow) {
  ::testing::internal::CaptureStdout();
  Run("expect GRAFICO\n"
      "  action 000100\n"
      "expect GRAFICO\n"
      "  fail 12\n");
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Dialog Error00012"));
  const std::vector<std::string> t = home_.Transcript();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), "QVGRA - close");
  EXPECT_EQ(qv::forms::OpenSessions(), 0);
  EXPECT_EQ(Calls().back(), "close-all");
}

// Without the chart library the window still works: every event is served
// and nothing is drawn.
TEST_F(Qvgra, MissingLibraryDrawsNothing) {
  std::remove(home_.Host("C/QV/PRG/PLOTVIEW.so").c_str());
  ::testing::internal::CaptureStdout();
  Run("expect GRAFICO\n"
      "  action 000100\n"
      "expect GRAFICO\n"
      "  action 000400\n"
      "expect GRAFICO\n"
      "  action 000000\n");
  ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(Failures(), IsEmpty());
  EXPECT_THAT(Calls(), IsEmpty());
}

}  // namespace
}  // namespace qvgra::testing

namespace qvgra::testing {
namespace {

// The chart programs never link Qt: only the chart library does, and the
// chart window loads it only when it draws.
TEST(ChartLibraries, OnlyTheChartLibraryLinksQt) {
  auto links_qt = [](const std::string& name) {
    const std::string bytes =
        qv::testing::ReadHostFile(qv::testing::BuildProgramFolder() / name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes.find("libQt6") != std::string::npos;
  };
  EXPECT_FALSE(links_qt("QVMAN20.so"));
  EXPECT_FALSE(links_qt("QVGRA.so"));
  if (std::filesystem::exists(qv::testing::BuildProgramFolder() / "PLOTVIEW.so")) {
    EXPECT_TRUE(links_qt("PLOTVIEW.so"));
  }
}

}  // namespace
}  // namespace qvgra::testing
