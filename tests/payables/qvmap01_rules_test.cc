// The title entry's rules on tables: typed codes of the six look-ups, the
// pick-list rows, the edited cost-centre code, the store checks in their
// order, the audit texts and the voucher's lines.
#include <gtest/gtest.h>

#include <string>

#include "common/audit/audit_log.h"
#include "common/records/payable_title_record.h"
#include "finance/payables_entry/lookup_rules.h"
#include "finance/payables_entry/title_rules.h"
#include "platform/sys/text.h"
#include "tests/payables/payables_home.h"

namespace qvmap01 {
namespace {

using qv::payables::testing::CostCentre;
using qv::payables::testing::Person;
using qv::payables::testing::TextRecord;
using qv::payables::testing::Title;
using qv::payables::testing::TitleSpec;

// Brings a typed text to the 20 bytes that TXT_FORNECEDOR and TXT_CC3 have in the form; resize
// blank-fills a short text and cuts a longer one.
std::string Text20(const std::string& s) {
  std::string t = s;
  t.resize(20, ' ');
  return t;
}

// The key is as wide as the register's code, with zeros filled in from the left: six digits for
// '2', four for '3' and '4', ten for the cost centres. Width examined and width of the key differ
// for cost centres: of "123456789" eight characters count, giving 12345678, which is then widened
// to 0012345678. An empty key means that the text holds no usable code and is left to the name
// search.
TEST(Qvmap01LookUpRules, TypedCodesTakeTheDigitsOfTheCharactersExamined) {
  struct Case {
    char member;
    const char* typed;
    const char* key;  // "" for none
  } cases[] = {
      {'2', "12-34", "001234"},           // the dash skipped
      {'2', "1234567", "123456"},         // only the first six count
      {'2', "0", ""},                     // no digit other than 0
      {'2', "0A", ""},
      {'3', "12345", "1234"},             // only the first four
      {'4', "7", "0007"},
      {'8', "1.01.01.01.001", "0000010101"},  // 1.01.01. examined
      {'+', "12345678", "0012345678"},
      {'-', "123456789", "0012345678"},
  };
  for (const Case& c : cases) {
    // MemberFor's pointer is dereferenced unchecked, so a row added to the table needs an action
    // it knows; for others, such as 'X', it returns null.
    EXPECT_EQ(TypedCodeKey(Text20(c.typed), *MemberFor(c.member)), c.key)
        << c.member << " " << c.typed;
  }
}

// In these rows a failed look-up goes to the procedure numbered one below the successful one, so
// the user is back at the same text. The blank rule decides what an empty text means: list the
// register, keep going with the code, or clear the code with its share.
TEST(Qvmap01LookUpRules, MembersNameTheirProceduresAndBlankRules) {
  struct Case {
    char action;
    const char* success;
    const char* failure;
    BlankRule blank;
  } cases[] = {{'2', "RETORNO2", "RETORNO1", BlankRule::kSearch},
               {'3', "RETORNO3", "RETORNO2", BlankRule::kSearch},
               {'4', "RETORNO4", "RETORNO3", BlankRule::kKeepCode},
               {'8', "RETORNO5", "RETORNO4", BlankRule::kSearch},
               {'+', "RETORNO7", "RETORNO6", BlankRule::kClearShare},
               {'-', "RETORNO9", "RETORNO8", BlankRule::kClearShare}};
  for (const Case& c : cases) {
    const LookUpMember* m = MemberFor(c.action);
    // ASSERT rather than EXPECT, because the next lines read through the pointer.
    ASSERT_NE(m, nullptr);
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(m->success, c.success);
    EXPECT_STREQ(m->failure, c.failure);
    EXPECT_EQ(m->blank, c.blank);
  }
  EXPECT_EQ(MemberFor('X'), nullptr);
}

// A row is the code in ten digits, then what the user sees, blank-filled. For a person that is 10
// + 7 (edited code and a blank) + 40 + 8 = 65; for a cost centre 10 + 15 + 30 + 10 = 65. The
// hidden leading code is what a choice is turned back into a key from.
TEST(Qvmap01LookUpRules, PickRowsByRegister) {
  const std::string name40 = "TRANSPORTADORA SUL LTDA" + std::string(17, ' ');
  const std::string text30 = "MANUTENCAO" + std::string(20, ' ');
  struct Case {
    std::string record;
    Register reg;
    std::string row;
  } cases[] = {
      {Person("000012", "TRANSPORTADORA SUL LTDA"), Register::kPersons,
       "0000000012" "    12 " + name40 + std::string(8, ' ')},
      {Person("000000", "TRANSPORTADORA SUL LTDA"), Register::kPersons,
       "0000000000" "     0 " + name40 + std::string(8, ' ')},
      {TextRecord("0007", "MANUTENCAO"), Register::kHistoryTexts,
       "0000000007" "     7 " + text30 + std::string(18, ' ')},
      {CostCentre("1010101001", "MANUTENCAO"), Register::kCostCentres,
       "1010101001" "1.01.01.01.001 " + text30 + std::string(10, ' ')},
      {CostCentre("0000000012", "MANUTENCAO"), Register::kCostCentres,
       "0000000012" + std::string(12, ' ') + "12 " + text30 + std::string(10, ' ')},
  };
  for (const Case& c : cases) {
    const std::string row = PickRow(c.record.data(), c.reg);
    // 65 is the width of one LISTA element in the form's data block; another length would shift
    // the rows after it.
    EXPECT_EQ(row.size(), 65u);
    EXPECT_EQ(row, c.row);
  }
  // Ten digits are grouped 1.2.2.2.3, which makes 14 columns with the dots. Leading zeros and the
  // dots among them turn blank: 0.00.10.00.000 shows as 10.00.000 after five blanks, and a zero
  // code keeps its last digit.
  EXPECT_EQ(EditedCostCentre("0000000000"), std::string(13, ' ') + "0");
  EXPECT_EQ(EditedCostCentre("0001000000"), "     10.00.000");
  // The ten-digit code of a row is cut from the left to the register's key width: the last six
  // digits for a person, the last four for a link text, all ten for a cost centre.
  EXPECT_EQ(ChosenCodeKey("0000001234", Register::kPersons), "001234");
  EXPECT_EQ(ChosenCodeKey("0000001234", Register::kLinkTexts), "1234");
  EXPECT_EQ(ChosenCodeKey("1000001234", Register::kCostCentres), "1000001234");
}

// A form image (dates DDMMYYYY) of a stored title.
std::string Image(TitleSpec t) {
  std::string r = Title(t);
  // Swaps the dates in place, 20240301 to 01032024, so the record keeps its length and offsets.
  qv::records::TitleDatesToForm(r.data());
  return r;
}

// Shares, when given, must add up to the amount: 60000 + 40000 = 100000 passes, 60000 + 30000 =
// 90000 does not, and a share without a code is refused even when it equals the amount.
TEST(Qvmap01StoreRules, ChecksInTheirOrder) {
  TitleSpec base;
  base.amount = 100000;
  struct Case {
    TitleSpec t;
    const char* insertion;
    const char* alteration;
    bool stored_paid = false;
  } cases[] = {
      {base, "", ""},
      {[&] { auto t = base; t.cost_centre1 = "0000000001"; t.share1 = 60000;
             t.cost_centre2 = "0000000002"; t.share2 = 40000; return t; }(), "", ""},
      {[&] { auto t = base; t.cost_centre1 = "0000000001"; t.share1 = 60000;
             t.cost_centre2 = "0000000002"; t.share2 = 30000; return t; }(),
       kWrongValues, kWrongValues},
      {[&] { auto t = base; t.share1 = 100000; return t; }(), kWrongValues, kWrongValues},
      {[&] { auto t = base; t.paid = 99900; return t; }(), kWrongPayment, kWrongPayment},
      {[&] { auto t = base; t.status = 'P'; t.paid = 100000; return t; }(), kWrongPaymentData,
       kWrongPaymentData},
      {[&] { auto t = base; t.payment = "20240310"; t.paid = 100000; return t; }(), "", ""},
      // A payment date before the issue date: only an alteration checks it.
      {[&] { auto t = base; t.payment = "20240201"; t.paid = 100000; return t; }(), "",
       kWrongDates},
      {[&] { auto t = base; t.due = "20240201"; return t; }(), "", kWrongDates},
      // A title stored paid: no alteration at all.
      {base, "", kNotAllowed, true},
  };
  for (const Case& c : cases) {
    const std::string image = Image(c.t);
    // Only the payment date is set on the stored copy; its status stays 'A' and its paid amount 0.
    // The date alone therefore makes AlterationCheck answer kNotAllowed.
    TitleSpec stored = base;
    if (c.stored_paid) stored.payment = "20240310";
    EXPECT_EQ(InsertionCheck(image.data()), c.insertion);
    // The temporary record lives until the end of the full expression, so its data pointer is
    // valid throughout the call.
    EXPECT_EQ(AlterationCheck(image.data(), Title(stored).data()), c.alteration);
  }
  EXPECT_EQ(std::string(kWrongPayment).size(), 26u);
  EXPECT_EQ(std::string(kWrongDates).size(), 19u);  // "á" is two bytes in UTF-8
}

// The second cost centre has a code but a share of 0, so its code goes back to ten zeros, while
// the first, charged with the whole amount, keeps its own.
TEST(Qvmap01StoreRules, UnchargedCostCentresLoseTheirCode) {
  TitleSpec t;
  t.amount = 1000;
  t.cost_centre1 = "0000000001";
  t.share1 = 1000;
  t.cost_centre2 = "0000000002";
  std::string r = Title(t);
  ClearUnchargedCostCentres(r.data());
  // A code and its share take 21 bytes together, so the second code starts at 73 + 21 = 94.
  EXPECT_EQ(r.substr(73, 10), "0000000001");
  EXPECT_EQ(r.substr(94, 10), "0000000000");
}

// An accented letter counts as one byte: the prefix of an insertion has 26 and the fields 49,
// together 75. ALTERAÇÃO is one letter longer, hence 76.
TEST(Qvmap01StoreRules, AuditTextsByteForByte) {
  TitleSpec t;
  t.number = "000042";
  t.supplier = "000012";
  t.amount = 100000;
  const std::string r = Title(t);
  struct Case {
    AuditKind kind;
    const char* prefix;
    int used;
  } cases[] = {{AuditKind::kInsertion, "INCLUSÃO FLUXO: REGISTRO: ", 75},
               {AuditKind::kAlteration, "ALTERAÇÃO FLUXO: REGISTRO: ", 76},
               {AuditKind::kDeletion, "EXCLUSÃO FLUXO: REGISTRO: ", 75}};
  for (const Case& c : cases) {
    qv::common::AuditText text;
    TitleAuditText(text, c.kind, r.data());
    EXPECT_EQ(text.used(), c.used);
    // Takes all 102 bytes, so the blanks after the used part are compared as well.
    EXPECT_EQ(std::string(text.data(), 102),
              qv::payables::testing::AuditText(
                  c.prefix, "000042 VALOR:           1.000,00 CADASTRO: 000012"));
  }
}

TEST(Qvmap01VoucherRules, ThirteenLinesOfEightyWith33Advances) {
  TitleSpec t;
  t.number = "000042";
  t.document = "NF123";
  t.amount = 123456789;
  const std::string image = Image(t);
  const std::string person = Person("000012", "TRANSPORTADORA SUL LTDA", "12.345.678/0001-95");
  // Three notes of 30 characters back to back, laid out as OBS1 to OBS3 are in the form.
  std::string notes(90, ' ');
  notes.replace(0, 8, "NOTA UM.");
  const std::vector<VoucherLine> lines =
      VoucherLines(image.data(), person.data() + 20, person.data() + 165, notes.data());
  ASSERT_EQ(lines.size(), 13u);
  // Each line carries its own count of line feeds; their sum is the length of the printed voucher,
  // and the spool test counts the same 33 in the file.
  int advances = 0;
  for (const VoucherLine& l : lines) {
    EXPECT_EQ(l.text.size(), 80u);
    advances += l.advances;
  }
  EXPECT_EQ(advances, 33);
  auto pad = [](std::string s) {
    s.resize(80, ' ');
    return s;
  };
  EXPECT_EQ(lines[0].text, pad("TRANSPORTADORA SUL LTDA       " + std::string(16, ' ') +
                               "Vencimento: 01/04/2024"));
  EXPECT_EQ(lines[2].text, pad("CNPJ: 12.345.678/0001-95     LANC/NUMERO: 000042/NF123   "));
  EXPECT_EQ(lines[3].text, pad("EMISSAO: 01/03/2024            VALOR:       1.234.567,89"));
  EXPECT_EQ(lines[5].text, pad("LANCAMENTO:       1.234.567,89     | NOTA UM."));
  // No padding here: 36 characters up to the bar and 44 underscores already fill the 80 columns.
  EXPECT_EQ(lines[10].text, "CHEQUE No.:____________  BANCO:____|" + std::string(44, '_'));
  EXPECT_EQ(EditedAmount("00000000000"), std::string(14, ' ') + "0,00");
}

}  // namespace
}  // namespace qvmap01
