// A pass that meets a damaged record ends there and the program names the
// failure with the file-failure text, instead of ending as if the file had
// ended: what was printed before the record stays, nothing after it is
// read. One table over representative programs: the person listing and
// search, the payables listing, a document statement, a lists option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/payable_title_record.h"
#include "platform/loader/loader.h"
#include "tests/finance/accounts_home.h"
#include "tests/payables/payables_home.h"
#include "tests/support/index_damage.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
using qv::finance::testing::Account;
using qv::finance::testing::AccountsHome;
using qv::finance::testing::Movement;
using qv::people::testing::kAccountFile;
using qv::people::testing::kPersonFile;
using qv::people::testing::Person;
using ::testing::IsEmpty;

// The same name serves every row of the table, because each case runs in a home of its own.
constexpr char kCopy[] = "C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP";
// Stands in each script between the action that starts the pass and the step that closes the
// program, so the script expects the failure text at that point and then an orderly exit.
constexpr char kFailure[] = "expect MENSAGEM\n  message \"Arquivo corrompido\"\n";

// The shared builder puts no nature of its own, so 'D' is written on the finished image here. The
// amount has two decimals: 10000 is 100,00.
std::string Title(const std::string& number, const std::string& document) {
  qv::payables::testing::TitleSpec t;
  t.number = number;
  t.document = document;
  t.amount = 10000;
  std::string r = qv::payables::testing::Title(t);
  r[rec::title::kNature.offset] = 'D';
  return r;
}

// Each replace takes out as many bytes as it puts in, so the record keeps its length and the later
// offsets hold: "A1" overwrites bytes 0 and 1 and leaves the rest of the code as InitNewItem set
// it. Byte 94 is set last, over whatever InitNewItem left there.
std::string Item(const std::string& code, const std::string& name) {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  r.replace(0, code.size(), code);
  r.replace(30, name.size(), name);
  r[94] = '0';
  return r;
}

// One row of the table: the files to put, the record to damage, the script to run and what the
// listing must and must not hold. The three texts work together: the damaged record lies between
// the one in printed and the one in not_printed.
struct Case {
  const char* what;
  const char* program;
  bool user;                               // called with a 10-byte user
  std::function<void(AccountsHome&)> put;  // the files of the case
  const char* damaged;                     // the file, below the root
  // Counted from zero: with three records 1 is the middle one, which leaves one good record before
  // the damage and one after it.
  int nth;                                 // its record in prime-key order
  std::string script;
  // Null when the case leaves no listing to look at, as in the person search; not_printed is then
  // not looked at either.
  const char* printed;      // on the listing: the record before the damage
  const char* not_printed;  // never on it: the record after
};

// Each case puts its files, damages one stored record and runs the program by its script. The
// script proves that the failure text came up, and the listing proves where the pass stopped: the
// record before the damage is there, the one after it is not.
TEST(DamagedPass, EndsThePassWithTheFileFailureText) {
  // Shared by the listing and the search, so both meet the same damage. All three names begin with
  // ANA, so the search text "ANA" fits the records on both sides of the damaged one.
  const auto persons = [](AccountsHome& h) {
    h.Put(kPersonFile, {Person("000001", "ANA PRIMEIRA"), Person("000002", "ANA SEGUNDA"),
                        Person("000003", "ANA TERCEIRA")});
  };
  const Case cases[] = {
      {"person listing", "QVMAP20", true, persons, "C/QV/DTA/QVMAN12.DTA", 1,
       std::string("expect DESABILITAR\n  action I\n") + kFailure +
           "expect DESABILITAR\n  action Z\n",
       "ANA PRIMEIRA", "ANA TERCEIRA"},
      {"person search", "QVMAP20", true, persons, "C/QV/DTA/QVMAN12.DTA", 1,
       std::string("expect DESABILITAR\n  set PESQUISA \"ANA\"\n  action C\n") + kFailure +
           "expect DESABILITAR\n  action Z\n",
       nullptr, nullptr},
      {"payables listing by posting", "QVMAP06", true,
       [](AccountsHome& h) {
         // The home is not used by name here: PutRecords takes the program's own path, and the
         // loop has already built the home when it calls put.
         qv::testing::PutRecords(rec::PayableTitleDescriptor(), qv::payables::testing::kTitleFile,
                                 {Title("000001", "NF100"), Title("000002", "NF200"),
                                  Title("000003", "NF300")});
       },
       "C/QV/DTA/QVMAN15.DTA", 1,
       std::string("expect LEITURA\n  set TIPO 1\n  set ORDEM 1\n  set CREDITOS 1\n"
                   "  set DEBITOS 1\n  set PAGOS 1\n  set MARCADOS 1\n  set DESMARCADOS 1\n"
                   "  set ABERTOS 1\n  set VALOR_TITULO 1\n  action L\n") +
           kFailure + "expect LEITURA\n  action F\n",
       "NF100", "NF300"},
      {"document statement", "QVMAP07", true,
       [](AccountsHome& h) {
         h.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
         // NF 10 lies before the period asked for, 01/03/2024 to 31/03/2024, so the count of the
         // damaged record includes one movement outside it. Number 2 from zero is NF 12, the
         // second inside the period, which leaves NF 11 printed and NF 13 unread.
         h.PutMovements("000123", {Movement("20240110", "0001", 5000, 'C', "NF 10"),
                                   Movement("20240301", "0001", 2000, 'D', "NF 11"),
                                   Movement("20240302", "0001", 1000, 'C', "NF 12"),
                                   Movement("20240303", "0001", 300, 'D', "NF 13")});
       },
       "C/QV/DTA/MN000123.DTA", 2,
       std::string("expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n"
                   "  set INICIO 01032024\n  set FIM 31032024\n  set CREDITOS 1\n"
                   "  set DEBITOS 1\n  action 0\n") +
           kFailure + "expect ROTINA\n  action F\n",
       "NF 11", "NF 13"},
      {"lists: products", "QVMAN15", false,
       [](AccountsHome& h) {
         for (int t = 1; t <= 5; ++t) {
           h.Write("C/QV/DTA/TAB0" + std::to_string(t) + ".INI", "001 NENHUM\r\n");
         }
         qv::testing::PutRecords(rec::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA",
                                 {Item("A1", "PECA UM"), Item("A2", "PECA DOIS"),
                                  Item("A3", "PECA TRES")});
       },
       "C/QV/DTA/QVMAN02.DTA", 1,
       std::string("expect INICIA\n  set TIPO_ZERO 1\n  set GARAGEM1 1\n  action 1\n") +
           kFailure + "expect INICIA\n  action 0\n",
       "PECA UM", "PECA TRES"},
  };
  // A new home for each case keeps the damaged file and the listing of one case away from the
  // next.
  for (const Case& c : cases) {
    AccountsHome home;
    // The skip returns from the whole test, so on a server no case runs at all.
    if (home.on_server()) GTEST_SKIP() << "the damage is made in a local file";
    for (const char* name : {"QVMAP06.so", "QVMAP06.qvf", "QVMAN15.so", "QVMAN15.qvf"}) {
      home.Install(name);
    }
    // The order matters: the records must be stored before one can be damaged, and the damage must
    // be done before the program opens the file.
    c.put(home);
    std::string why;
    // An assert and not an expect: with the file left whole the pass would reach its end, and the
    // checks below would report the wrong cause.
    ASSERT_TRUE(qv::testing::DamageStoredRecord(home.Host(c.damaged).string(), c.nth, &why))
        << c.what << ": " << why;
    home.UseScript(c.script);
    // Exactly ten bytes with no closing zero; the length travels beside the pointer in the
    // parameter.
    char user[10] = {'J', 'O', 'A', 'O', ' ', ' ', ' ', ' ', ' ', ' '};
    std::vector<qv::loader::Item> params;
    if (c.user) params.push_back({user, 10});
    // The return value is not looked at. The case is judged by the transcript and the listing
    // alone.
    qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + c.program, params);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.what << "\n" << home.Read("transcript.txt");
    if (c.printed != nullptr) {
      const std::string listing = home.Read(kCopy);
      EXPECT_NE(listing.find(c.printed), std::string::npos) << c.what << "\n" << listing;
      EXPECT_EQ(listing.find(c.not_printed), std::string::npos) << c.what << "\n" << listing;
    }
  }
}

}  // namespace
