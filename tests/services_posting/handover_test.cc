// The hand-over of a third party's amount to QVMAN18 in both postings, the
// parts posting QVMAN08 and the services posting QVMAN10, on one table: the
// step's total is owed from its first posting that commits, each posting's
// run replacing it, and handed over once: at the end of the step, or at the
// next start when the program was killed before the user left the step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/owed/owed_calls.h"
#include "common/records/posting_record.h"
#include "platform/loader/loader.h"
#include "tests/services_posting/services_home.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;
using namespace qvman10::testing;
using Clock = std::chrono::steady_clock;

constexpr char kStart[] =
    "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
    "expect ROTINA1\n  set EXECUTOR 1\n  action 0\n";
constexpr char kLeave[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

struct Program {
  const char* name;
  const char* path;
  // One posting by the third party, from "ROTINA2" to "INCLUIR".
  const char* posting;
  long long cents;  // what each posting adds to the amount owed
};

const Program kPrograms[] = {
    {"QVMAN08", "C:\\QV\\PRG\\QVMAN08",
     "expect ROTINA2\n  set CODIGO FILTRO-1\n  action 0\n"
     "expect ROTINA4A\n  action 0\n"
     "expect ROTINA3B\n  set QUANTIDADE 2\n  set VALOR 10\n  action 0\n"
     "expect ROTINA4B\n  set TERCEIRO \"OFICINA SILVA\"\n  set DOCUMENTO 4711\n  action 0\n"
     "expect ROTINA4C\n  action 0\n"
     "expect ROTINA5\n  action 0\n"
     "expect ROTINA6\n  set LEITURA 10100\n  action 0\n"
     "expect ROTINA8\n  action 0\n"
     "expect INCLUIR\n  action 0\n",
     2000},
    {"QVMAN10", "C:\\QV\\PRG\\QVMAN10",
     "expect ROTINA2\n  set CODIGO MOTOR\n  action 0\n"
     "expect ROTINA4A\n  set HORAS 2\n  set VALOR 50\n  action 0\n"
     "expect ROTINA4B\n  set TERCEIRO \"OFICINA SILVA\"\n  set DOCUMENTO 4711\n  action 0\n"
     "expect ROTINA4C\n  action 0\n"
     "expect ROTINA4D\n  action 0\n"
     "expect ROTINA6\n  action 0\n"
     "expect INCLUIR\n  action 0\n",
     10000},
};

void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

std::string Postings(const Program& program, int n) {
  std::string s = kStart;
  for (int i = 0; i < n; ++i) s += program.posting;
  return s;
}

// QVMAN18's line for the amount of `cents`, the date and document typed.
std::string Line(long long cents) {
  char amount[12];
  std::snprintf(amount, sizeof amount, "%011lld", cents);
  return std::string("20240315 103000 15032024 ") + amount + " 00004711 000000";
}

class PostingHandover : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    home_.PostingHome::PutFleet();  // the parts, then the services and no postings
    home_.PutFleet();
  }
  // Runs the program over `script`, `watch` called at each form call first.
  void Run(const std::string& script, const qv::forms::WatchedScriptFrontEnd::Watch& watch) {
    home_.UseScript(script);
    qv::forms::UseWatchedScript(watch);
    std::string user = Pad("JOAO", 10), factor = kFactorOne;
    qv::loader::CallProgram(GetParam().path, {{user.data(), 10}, {factor.data(), 10}});
    qv::forms::SetFrontEnd(nullptr);
  }
  std::vector<std::string> SettleTwice() {
    char root[50];
    std::memset(root, ' ', sizeof root);
    std::memcpy(root, "C:", 2);
    std::vector<std::string> missing = qv::common::SettleOwedCalls(root);
    for (const std::string& m : qv::common::SettleOwedCalls(root)) missing.push_back(m);
    return missing;
  }
  long long PostedCents() {
    return GetParam().cents *
           static_cast<long long>(home_.Records(rec::PostingFileDescriptor(), kPostingFile).size());
  }
  ServicesHome home_;
};

// Two postings, then the program killed at the item screen that follows
// them, before the user left the step: nothing was handed over, and the next
// start hands the sum of both over once.
TEST_P(PostingHandover, KilledAfterTwoPostingsTheNextStartHandsTheirSumOverOnce) {
  const std::string script = Postings(GetParam(), 2);
  qv::testing::RandomKills::RunAndKillAfterTold(
      [&](const std::function<void()>& tell) {
        int screens = 0;
        Run(script, [&](qv::forms::FormCall& call) {
          if (call.procedure_name() == "ROTINA2" && ++screens == 3) {
            tell();
            ::pause();  // waits at the screen for the kill
          }
        });
      },
      Clock::duration::zero());
  ASSERT_EQ(PostedCents(), 2 * GetParam().cents);
  EXPECT_THAT(home_.PayableLines(), IsEmpty());
  EXPECT_THAT(SettleTwice(), IsEmpty());
  EXPECT_THAT(home_.PayableLines(), ElementsAre(Line(2 * GetParam().cents)));
}

// Leaving the step hands the total over then, and only then; a start after
// it has nothing left to hand over.
TEST_P(PostingHandover, ANormalStepHandsOverOnceAtItsEnd) {
  std::vector<std::size_t> seen;  // QVMAN18's lines at each item screen
  Run(Postings(GetParam(), 2) + kLeave, [&](qv::forms::FormCall& call) {
    if (call.procedure_name() == "ROTINA2") seen.push_back(home_.PayableLines().size());
  });
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(seen, ElementsAre(0u, 0u, 0u));
  EXPECT_THAT(SettleTwice(), IsEmpty());
  EXPECT_THAT(home_.PayableLines(), ElementsAre(Line(2 * GetParam().cents)));
}

// The third posting killed at random moments of its run, from "INCLUIR" to
// the screen after it: a posting rolled back adds nothing, one committed
// adds its value; after the next start the hand-over was made once, for
// exactly the postings on file. QVTEST_KILLS sets a larger campaign.
TEST_P(PostingHandover, AThirdPostingKilledAnywhereHandsOverWhatIsOnFile) {
  const std::string script = Postings(GetParam(), 3) + kLeave;
  const auto third = [&](Clock::duration delay) {
    return qv::testing::RandomKills::RunAndKillAfterTold(
        [&](const std::function<void()>& tell) {
          int confirmed = 0, screens = 0;
          Run(script, [&](qv::forms::FormCall& call) {
            const std::string p = call.procedure_name();
            if ((p == "INCLUIR" && ++confirmed == 3) || (p == "ROTINA2" && ++screens == 4)) {
              tell();
            }
          });
        },
        delay);
  };
  const Clock::duration run = third(Clock::duration(-1));
  ASSERT_EQ(PostedCents(), 3 * GetParam().cents);
  EXPECT_THAT(SettleTwice(), IsEmpty());
  EXPECT_THAT(home_.PayableLines(), ElementsAre(Line(3 * GetParam().cents)));
  const long long span = std::chrono::duration_cast<std::chrono::microseconds>(run).count();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long long> at(0, span);
  const int kills = qv::testing::RandomKills::Count(8);
  int rolled_back = 0;
  for (int k = 0; k < kills; ++k) {
    SetUp();
    home_.Write("C/QV/LOG/QVMAN18.LOG", "");
    third(std::chrono::microseconds(at(random)));
    const long long posted = PostedCents();
    ASSERT_TRUE(posted == 2 * GetParam().cents || posted == 3 * GetParam().cents);
    if (posted == 2 * GetParam().cents) ++rolled_back;
    EXPECT_THAT(SettleTwice(), IsEmpty());
    ASSERT_THAT(home_.PayableLines(), ElementsAre(Line(posted))) << "kill " << k;
  }
  RecordProperty("kills", kills);
  RecordProperty("third_posting_rolled_back", rolled_back);
}

INSTANTIATE_TEST_SUITE_P(BothPostings, PostingHandover, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
