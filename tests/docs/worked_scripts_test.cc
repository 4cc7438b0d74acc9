// The docs a new user follows, run as they are written, so that a page can
// never drift from what its program does.
//
// Every program page under docs/ holds one worked example: the dialog script
// in a fenced block marked `dialog`, the sentence "ends with exit code N"
// after it, and the transcript the run writes in a fenced block marked
// `transcript`. The test lays out a fresh workstation with the install
// command the pages name (scripts/install-workstation.sh), runs the main
// program QVMAN00 from that script through the scripted front end, and holds
// the exit code and the whole transcript against the page. The run
// command's demonstration (the dialog script in scripts/run.sh) is run the
// same way: it must open a module that is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using qv::testing::LinesWithoutCr;
using qv::testing::ProcessResult;
using qv::testing::ReadHostFile;
using qv::testing::TempWorkstation;

const std::filesystem::path kSource = QV_SOURCE_DIR;

// The body of the first fenced block whose opening line is "```<info>",
// searched from `from`; `*end` is set past its closing line. "" when none.
std::string FencedBlock(const std::string& page, const std::string& info, std::size_t from,
                        std::size_t* end) {
  const std::string opening = "\n```" + info + "\n";
  const std::size_t open = page.find(opening, from);
  if (open == std::string::npos) return "";
  const std::size_t body = open + opening.size();
  const std::size_t close = page.find("\n```\n", body - 1);
  if (close == std::string::npos) return "";
  *end = close + 5;
  return page.substr(body, close + 1 - body);
}

struct WorkedExample {
  std::string script;
  int exit_code = -1;
  std::vector<std::string> transcript;
};

// The page's worked example; an empty script when the page has none.
WorkedExample ExampleOf(const std::string& page) {
  WorkedExample ex;
  std::size_t after_script = 0;
  ex.script = FencedBlock(page, "dialog", 0, &after_script);
  if (ex.script.empty()) return ex;
  std::size_t after_transcript = 0;
  const std::string transcript = FencedBlock(page, "transcript", after_script, &after_transcript);
  ex.transcript = LinesWithoutCr(transcript);
  if (!ex.transcript.empty() && ex.transcript.back().empty()) ex.transcript.pop_back();
  std::smatch m;
  const std::string between = page.substr(after_script, after_transcript - after_script);
  if (std::regex_search(between, m, std::regex(R"(ends\s+with\s+exit\s+code\s+([0-9]+))"))) {
    ex.exit_code = std::stoi(m[1].str());
  }
  return ex;
}

// A workstation laid out by the install command, as the docs tell.
class DocsHome : public TempWorkstation {
 public:
  DocsHome() : TempWorkstation("docs") {
    const ProcessResult installed =
        Run({"/bin/bash", (kSource / "scripts/install-workstation.sh").string(), root().string()},
            {"QV_BUILD_DIR=" + qv::testing::BuildProgramFolder().parent_path().string()});
    EXPECT_EQ(installed.exit_code, 0) << installed.err;
    // The main program starts the report launcher at every sign-on, as a
    // process of its own that would need a script of its own and would
    // refuse the sign-off and the end while it runs. These runs show one
    // program at a time, as the demonstration does, so the tree has no
    // launcher; docs/report-launcher.md runs the two together.
    std::filesystem::remove(Host("C/QV/PRG/QVMAP00"));
  }
  // QVMAN00 from the script, as the pages start it.
  ProcessResult RunMainProgram(const std::string& script) const {
    return RunWithScript({Host("C/QV/PRG/QVMAN00").string()}, script);
  }
};

struct Page {
  const char* file;     // under docs/
  const char* program;  // the program the page describes
};

// Test names and failures name the page.
void PrintTo(const Page& p, std::ostream* os) { *os << p.file; }

class WorkedScript : public ::testing::TestWithParam<Page> {};

TEST_P(WorkedScript, RunsAndEndsAsThePageSays) {
  const Page& p = GetParam();
  const std::string page = ReadHostFile(kSource / "docs" / p.file);
  ASSERT_FALSE(page.empty()) << p.file;
  const WorkedExample ex = ExampleOf(page);
  ASSERT_FALSE(ex.script.empty()) << p.file << " has no ```dialog block";
  ASSERT_FALSE(ex.transcript.empty()) << p.file << " has no ```transcript block after it";
  ASSERT_GE(ex.exit_code, 0) << p.file << " does not say what exit code the run ends with";

  DocsHome home;
  const ProcessResult run = home.RunMainProgram(ex.script);
  EXPECT_THAT(run.err, Not(HasSubstr("FAILED dialog script"))) << run.err;
  EXPECT_EQ(run.exit_code, ex.exit_code) << run.out << run.err;
  const std::vector<std::string> lines = LinesWithoutCr(run.transcript);
  EXPECT_EQ(lines, ex.transcript) << "the transcript of the run:\n" << run.transcript;
  // The example drives the program of its page.
  EXPECT_THAT(lines, Contains(HasSubstr(std::string(p.program) + " ")));
}

INSTANTIATE_TEST_SUITE_P(ProgramPages, WorkedScript,
                         ::testing::Values(Page{"main-program.md", "QVMAN00"},
                                           Page{"vehicle-register.md", "QVMAN01"},
                                           Page{"item-register.md", "QVMAN02"},
                                           Page{"chart-selection.md", "QVMAN20"},
                                           Page{"chart-window.md", "QVGRA"}),
                         [](const ::testing::TestParamInfo<Page>& info) {
                           return std::string(info.param.program);
                         });

// The dialog script of the run command's demonstration: the lines of its
// here-document.
std::string DemonstrationScript() {
  const std::vector<std::string> lines = LinesWithoutCr(ReadHostFile(kSource / "scripts/run.sh"));
  std::string script;
  bool in = false;
  for (const std::string& line : lines) {
    if (in && line == "SCRIPT") return script;
    if (in) script += line + "\n";
    if (line.find("<<'SCRIPT'") != std::string::npos) in = true;
  }
  return "";
}

TEST(Demonstration, OpensTheVehicleRegisterAndEndsWell) {
  const std::string script = DemonstrationScript();
  ASSERT_FALSE(script.empty()) << "no <<'SCRIPT' here-document in scripts/run.sh";
  DocsHome home;
  const ProcessResult run = home.RunMainProgram(script);
  EXPECT_THAT(run.err, Not(HasSubstr("FAILED dialog script"))) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<std::string> lines = LinesWithoutCr(run.transcript);
  EXPECT_THAT(lines, Contains(HasSubstr("QVMAN01 SHOW-GERAL"))) << run.transcript;
  EXPECT_THAT(run.transcript, Not(HasSubstr("Módulo não localizado")));
  EXPECT_THAT(run.out, IsEmpty());
}

}  // namespace
