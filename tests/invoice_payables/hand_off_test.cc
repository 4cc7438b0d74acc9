// The installment hand-off with a scripted posting library: the calls'
// eleven items byte for byte, partial and whole acceptance and the rest, a
// zero answer and a library that cannot be loaded stopping the hand-off,
// and the supplier memory carried from call to call and kept between
// documents.
#include "finance/invoice_payables/hand_off.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/support/temp_workstation.h"

namespace {

using qvmap05::InstallmentPostingParameters;

constexpr char kMemory[] = "C:\\QV\\DTA\\QVMAN21.DTA";

// What the library answers to one call: the amount accepted ("" as offered,
// "X" not loaded) and items 7 to 9 ("" unchanged).
struct Reply {
  std::string accept;
  // Presence is judged by v1 alone: a reply that gives v1 must give v2 and v3 too, since an empty
  // one would be copied over its item.
  std::string v1, v2, v3;
};

struct Library {
  std::deque<Reply> replies;
  std::vector<std::string> calls;  // the eleven items of each call, joined by "|"
  // The returned function points at this Library, so the object must outlive the hand-off.
  // Assigning a fresh Library to it between runs keeps that pointer good.
  qvmap05::PostingCall call() {
    return [this](InstallmentPostingParameters& p) {
      // Logged before the reply is applied, so the log shows what was offered, even for a call
      // answered "X". With the widths used here the due date starts at 31, items 7 to 9 at 62 and
      // the installment number at 83; the tests cut them out by position.
      calls.push_back(p.amount + "|" + p.issue + "|" + p.number + "|" + p.due + "|" + p.supplier + "|" +
                      p.total + "|" + p.value1 + "|" + p.value2 + "|" + p.value3 + "|" + p.installment +
                      "|" + p.nature.substr(0, 6));
      Reply r;
      // The comma keeps the pop under the if. Once the replies run out, an empty Reply accepts the
      // amount as offered, so a test scripts only the calls that differ.
      if (!replies.empty()) r = replies.front(), replies.pop_front();
      if (r.accept == "X") return false;
      if (!r.accept.empty()) p.amount = r.accept;
      if (!r.v1.empty()) p.value1 = r.v1, p.value2 = r.v2, p.value3 = r.v3;
      return true;
    };
  }
};

qvmap05::FiscalDocumentData Document(const std::string& total,
                                     std::vector<std::pair<std::string, std::string>> rows) {
  qvmap05::FiscalDocumentData d;
  d.number = "000123";
  d.issue_ddmmyyyy = "05032024";
  d.total = total;
  d.nature = "COMPRA" + std::string(44, ' ');
  for (std::size_t i = 0; i < rows.size(); ++i) d.installments[i] = {rows[i].first, rows[i].second};
  return d;
}

// Each test gets a new fixture and so an empty supplier memory, while several Run calls within one
// test share it.
class HandOff : public ::testing::Test {
 protected:
  qv::testing::TempWorkstation ws{"payimp-handoff"};
  Library lib;
  qvmap05::HandOffResult Run(const qvmap05::FiscalDocumentData& d) {
    return qvmap05::HandOffInstallments(d, "000004", kMemory, lib.call());
  }
};

TEST_F(HandOff, OffersInstallmentsThenTheRest) {
  const struct {
    const char* name;
    std::string total;
    std::vector<std::pair<std::string, std::string>> rows;
    // In the half case 50 and 100 are accepted out of 200, which leaves 50 for a third call on the
    // last due date. In the whole case the first answer of 300 uses up the total, so the other two
    // installments are not offered.
    std::vector<Reply> replies;
    // With fewer than two installments the number is 00, and with none the due date is the issue
    // date.
    std::vector<std::string> calls;  // amount, due and installment number of each call
  } cases[] = {
      {"no installments", "00000000001000", {}, {}, {"00000000001000 05032024 00"}},
      {"one installment", "00000000001000", {{"10042024", "00000000001000"}}, {}, {"00000000001000 10042024 00"}},
      {"three as offered", "00000000000300",
       {{"01042024", "00000000000100"}, {"01052024", "00000000000100"}, {"01062024", "00000000000100"}},
       {},
       {"00000000000100 01042024 01", "00000000000100 01052024 02", "00000000000100 01062024 03"}},
      {"half of the first, then the rest", "00000000000200",
       {{"01042024", "00000000000100"}, {"01052024", "00000000000100"}},
       {{"00000000000050"}},
       {"00000000000100 01042024 01", "00000000000100 01052024 02", "00000000000050 01052024 03"}},
      {"the whole total at once", "00000000000300",
       {{"01042024", "00000000000100"}, {"01052024", "00000000000100"}, {"01062024", "00000000000100"}},
       {{"00000000000300"}},
       {"00000000000100 01042024 01"}},
      {"a zero total without installments", "00000000000000", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lib = Library();
    lib.replies.assign(c.replies.begin(), c.replies.end());
    const qvmap05::HandOffResult r = Run(Document(c.total, c.rows));
    EXPECT_FALSE(r.stopped);
    std::vector<std::string> got;
    for (const std::string& call : lib.calls) {
      got.push_back(call.substr(0, 14) + " " + call.substr(31, 8) + " " + call.substr(83, 2));
    }
    EXPECT_EQ(got, c.calls);
  }
}

TEST_F(HandOff, TheElevenItemsByteForByteAndTheMemoryKept) {
  // The replies tell running values from saved ones: 0012, 0034 and 56 reach the second call, but
  // only what the last call left goes to the memory, so 0012 and 0034 are not stored.
  lib.replies = {{"", "0012", "0034", "0000000056"}, {"", "0000", "0000", "0000000099"}};
  Run(Document("00000000000300", {{"01042024", "00000000000100"}, {"01052024", "00000000000200"}}));
  EXPECT_EQ(lib.calls, (std::vector<std::string>{
                           "00000000000100|05032024|000123|01042024|000004|00000000000300|0000|0000|0000000000|01|COMPRA",
                           "00000000000200|05032024|000123|01052024|000004|00000000000300|0012|0034|0000000056|02|COMPRA"}));
  // A returned zero keeps what was stored, a non-zero value replaces it.
  InstallmentPostingParameters p;
  qvmap05::ReadSupplierMemory(kMemory, "000004", &p);
  EXPECT_EQ(p.value1 + p.value2 + p.value3, "0000" "0000" "0000000099");
  // Items 8 and 9 both zero: nothing is saved, whatever item 7 holds.
  lib = Library();
  lib.replies = {{"", "0007", "0000", "0000000000"}};
  Run(Document("00000000000100", {}));
  EXPECT_EQ(lib.calls[0].substr(62, 20), "0000|0000|0000000099");
  qvmap05::ReadSupplierMemory(kMemory, "000004", &p);
  EXPECT_EQ(p.value1 + p.value2 + p.value3, "0000" "0000" "0000000099");
  lib = Library();
  // A non-zero item 8 is enough to save: 0007 and 0005 replace the stored zeros, while the zero in
  // item 9 keeps the earlier 99.
  lib.replies = {{"", "0007", "0005", "0000000000"}};
  Run(Document("00000000000100", {}));
  qvmap05::ReadSupplierMemory(kMemory, "000004", &p);
  EXPECT_EQ(p.value1 + p.value2 + p.value3, "0007" "0005" "0000000099");
}

TEST_F(HandOff, AZeroAnswerOrALibraryThatDoesNotRunStopsAndSavesNothing) {
  for (const std::string stop : {"00000000000000", "X"}) {
    lib = Library();
    // The first call is accepted and returns non-zero values, so a memory still at zero shows that
    // a later stop discards them too.
    lib.replies = {{"", "0001", "0002", "0000000003"}, {stop}};
    const qvmap05::HandOffResult r =
        Run(Document("00000000000300", {{"01042024", "00000000000100"}, {"01052024", "00000000000200"}}));
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.not_loaded, stop == "X");
    EXPECT_EQ(r.calls, 2);
    InstallmentPostingParameters p;
    qvmap05::ReadSupplierMemory(kMemory, "000004", &p);
    EXPECT_EQ(p.value3, "0000000000");
  }
}

TEST_F(HandOff, ThirtySixInstallmentsAndTheRestAsThirtySeventh) {
  std::vector<std::pair<std::string, std::string>> rows(36, {"01042024", "00000000000100"});
  // The rows make 36 times 100, or 3600 of the 4000, which leaves 400 for one more call.
  Run(Document("00000000004000", rows));
  ASSERT_EQ(lib.calls.size(), 37u);
  EXPECT_EQ(lib.calls[35].substr(83, 2), "36");
  EXPECT_EQ(lib.calls[36].substr(0, 14), "00000000000400");
  EXPECT_EQ(lib.calls[36].substr(83, 2), "37");
}

}  // namespace
