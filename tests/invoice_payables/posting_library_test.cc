// The hand-off through the loader to the stand-in of QVMAP05A: the eleven
// items of each call byte for byte in its log, a scripted partial
// acceptance and the rest, and a library that is not there stopping the
// hand-off at its first call.
#include <gtest/gtest.h>

#include <sstream>

#include "finance/invoice_payables/hand_off.h"
#include "tests/support/temp_workstation.h"

namespace {

qvmap05::FiscalDocumentData Document() {
  qvmap05::FiscalDocumentData d;
  d.number = "000123";
  d.issue_ddmmyyyy = "05032024";
  d.total = "00000000000200";
  d.nature = "COMPRA" + std::string(44, ' ');
  d.installments[0] = {"01042024", "00000000000100"};
  d.installments[1] = {"01052024", "00000000000100"};
  return d;
}

// The items of each logged call: the line after its date and time.
std::vector<std::string> Calls(const std::string& log) {
  std::vector<std::string> calls;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    calls.push_back(line.substr(line.find(' ', 9) + 1));
  }
  return calls;
}

TEST(PostingLibrary, ScriptedAnswersThroughTheLoaderAndTheItemsLogged) {
  qv::testing::TempWorkstation ws("payimp-05a");
  ws.Install("QVMAP05A.so");
  const std::string script = ws.Write("C/QV/TMP/SCRIPT.TXT", "00000000000050 0001 0002 0000000003\n").string();
  setenv("QV_QVMAP05A_SCRIPT", script.c_str(), 1);
  const qvmap05::HandOffResult r =
      qvmap05::HandOffInstallments(Document(), "000004", "C:\\QV\\DTA\\QVMAN21.DTA", qvmap05::CallPostingLibrary);
  unsetenv("QV_QVMAP05A_SCRIPT");
  EXPECT_FALSE(r.stopped);
  const std::string nature = "COMPRA" + std::string(44, ' ');
  EXPECT_EQ(Calls(ws.Read("C/QV/LOG/QVMAP05A.LOG")),
            (std::vector<std::string>{
                "00000000000100 05032024 000123 01042024 000004 00000000000200 0000 0000 0000000000 01 " + nature,
                "00000000000100 05032024 000123 01052024 000004 00000000000200 0001 0002 0000000003 02 " + nature,
                "00000000000050 05032024 000123 01052024 000004 00000000000200 0001 0002 0000000003 03 " + nature}));
}

TEST(PostingLibrary, ALibraryThatIsNotThereStopsTheHandOff) {
  qv::testing::TempWorkstation ws("payimp-05a");
  const qvmap05::HandOffResult r =
      qvmap05::HandOffInstallments(Document(), "000004", "C:\\QV\\DTA\\QVMAN21.DTA", qvmap05::CallPostingLibrary);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.not_loaded);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(ws.Exists("C/QV/DTA/QVMAN21.DTA"));
}

}  // namespace
