// The worked scripts of docs/QVMAN12.md and docs/QVMAN14.md, run as the
// pages give them on the fleet and stock the pages describe; the listing
// each page shows is held against the spool (carriage returns left out).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "tests/histories/history_home.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using namespace history::testing;
using qv::testing::Digits;

// Cuts fenced blocks out of a documentation page, runs the qvscript block against a program and
// compares the listing block with the spool. The tests fill the vehicle, item and posting files
// through HistoryHome first, because RunPage starts the program at once. Block returns the first
// block with the given info word, including its final newline, or an empty string when the page
// has none. Data in a test and text in its page therefore have to change together.
std::string Block(const std::string& page, const std::string& info) {
  const std::string open = "```" + info + "\n";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  // The search starts on the newline that ends the opening fence, so an empty block is found too
  // and gives "".
  const std::size_t to = page.find("\n```", from + open.size() - 1);
  return page.substr(from + open.size(), to + 1 - from - open.size());
}

std::string WithoutCr(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// Uses EXPECT checks because ASSERT cannot be used in a function that returns a value. A failed
// run therefore still reaches the listing comparison, which prints the actual spool.
std::string RunPage(HistoryHome& home, const char* page_name, const char* program) {
  const std::string page = qv::testing::ReadHostFile(std::string(QV_SOURCE_DIR "/docs/") + page_name);
  const std::string script = Block(page, "qvscript");
  // An empty script means the page has no qvscript block, or an empty one.
  EXPECT_FALSE(script.empty()) << page_name;
  EXPECT_EQ(home.Run(program, script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const std::string spool = WithoutCr(home.Read(kSpool));
  EXPECT_EQ(Block(page, "listing"), spool) << "the listing of the run:\n" << spool;
  return spool;
}

PostingSpec Fuelling(std::string date, long long reading, long long quantity) {
  PostingSpec p;
  p.plate = "ABC1234";
  p.code = "DIESEL";
  p.date = std::move(date);
  p.reading = reading;
  p.quantity = quantity;
  p.unit_value = p.reference = 50000;
  p.text = "ABASTECIMENTO";
  return p;
}

TEST(HistoriesDocs, TheVehicleHistoryPageRuns) {
  HistoryHome home;
  home.Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle("ABC1234", "1234", "ONIBUS URBANO")});
  home.Put(rec::ItemFileDescriptor(), kItemFile, {Item("DIESEL", "OLEO DIESEL S10", '1')});
  home.Put(rec::PostingFileDescriptor(), kPostingFile,
           {Posting(Fuelling("20240305", 100000, 500000)),
            Posting(Fuelling("20240310", 105000, 400000)),
            Posting(Fuelling("20240320", 110000, 450000))});
  RunPage(home, "QVMAN12.md", "QVMAN12");
}

TEST(HistoriesDocs, TheItemHistoryPageRuns) {
  HistoryHome home;
  home.Put(rec::VehicleFileDescriptor(), kVehicleFile,
           {Vehicle("ABC1234", "1234", "ONIBUS URBANO"), Vehicle("XYZ9876", "9876", "CAMINHAO")});
  std::string filter = Item("FILTRO-1", "FILTRO DE OLEO", '0', "FILTROS");
  // Each replacement must be exactly as long as the field it covers; a shorter or longer text
  // would shift the rest of the record.
  filter.replace(it::kEan.offset, 13, "7891234567890");
  filter.replace(it::kTotalStock.offset, 10, Digits(120000, 10));
  filter.replace(it::kLastEntryDate.offset, 8, "20240310");
  filter.replace(rec::ItemGarageField(1, it::kDailyIssueAverage), 10, Digits(500000, 10));
  filter.replace(rec::ItemGarageField(2, it::kDailyIssueAverage), 10, Digits(250000, 10));
  filter.replace(it::kLastEntryPrice.offset, 10, Digits(220000, 10));
  filter.replace(it::kAverageCost.offset, 10, Digits(200000, 10));
  filter.replace(it::kIndexedLastEntryPrice.offset, 10, Digits(220000, 10));
  filter.replace(it::kIndexedAverageCost.offset, 10, Digits(200000, 10));
  // Three entries of 45 bytes follow one another from offset 500, each a 30-byte name and a
  // 15-byte number, hence 545 and 590.
  filter.replace(500, 45, Pad("ALFA PECAS", 30) + Pad("1111-1111", 15));
  filter.replace(545, 45, Pad("BETA PECAS", 30) + Pad("2222-2222", 15));
  filter.replace(590, 45, Pad("GAMA PECAS", 30) + Pad("3333-3333", 15));
  home.Put(rec::ItemFileDescriptor(), kItemFile,
           {filter, Item("FILTRO-2", "FILTRO DE OLEO ALT", '0', "FILTROS")});
  PostingSpec own;
  own.plate = "ABC1234";
  own.code = "FILTRO-1";
  own.date = "20240305";
  own.reading = 100000;
  own.final_reading = 105000;
  own.unit_value = own.reference = 200000;
  own.warranty_kind = '1';
  // With kind '1' the eight bytes hold a day-first date, 5 September 2024, unlike the year-first
  // posting date. The posting below puts the digits 00060000 there under kind '2'.
  own.warranty = "05092024";
  // FILTRO-2 is tied to FILTRO-1 by the FILTROS value both item records carry, so this posting
  // covers the similar item, on another vehicle.
  PostingSpec group;
  group.plate = "XYZ9876";
  group.code = "FILTRO-2";
  group.date = "20240308";
  group.garage = '0';
  group.reading = 50000;
  group.quantity = 20000;
  group.unit_value = group.reference = 180000;
  group.warranty_kind = '2';
  group.warranty = "00060000";
  home.Put(rec::PostingFileDescriptor(), kPostingFile, {Posting(own), Posting(group)});
  RunPage(home, "QVMAN14.md", "QVMAN14");
}

}  // namespace
