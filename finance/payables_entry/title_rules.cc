/*
 * Decides whether a payable title may be stored, and words its audit text and voucher. The checks
 * read digit fields at fixed offsets of a title image and return the first refusal's text, with an
 * empty string for a pass. An alteration goes through the insertion checks as well, between a test
 * of the stored title and a test of the dates. ClearUnchargedCostCentres alone changes the image
 * it is given, and the store code calls it after the checks, so they still see codes without a
 * share.
 */
#include "finance/payables_entry/title_rules.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/payable_title_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvmap01 {

namespace rec = qv::records;
namespace t = qv::records::title;
using qv::sys::ReadDigits;
using qv::sys::Wide;

namespace {

Wide Value(const char* r, t::Field f) { return ReadDigits(r + f.offset, f.width); }

// Looks at the codes, not at their amounts: a code with a zero share still counts as a cost
// centre.
bool NoCostCentre(const char* image) {
  for (t::Field f : t::kCostCentres) {
    if (Value(image, f) != 0) return false;
  }
  return true;
}

// The checks both stores share: the totals, the paid amount, the paid data.
std::string ValueChecks(const char* image) {
  // With a cost centre present the shares must add up to the title's amount: 100,00 passes as
  // 60,00 and 40,00 but not as 60,00 and 30,00. Without one they must all be zero, so an amount
  // left beside no code is refused.
  const Wide expected = NoCostCentre(image) ? Wide(0) : Value(image, t::kAmount);
  Wide shares = 0;
  for (t::Field f : t::kCostCentreAmounts) shares += Value(image, f);
  if (expected != shares) return kWrongValues;
  return {};
}

std::string PaymentChecks(const char* image) {
  const Wide paid = Value(image, t::kPaidAmount);
  // Zero stands for not paid, and anything else must equal the full amount: 149,99 against 150,00
  // is refused.
  if (paid > 0 && paid != Value(image, t::kAmount)) return kWrongPayment;
  // A title marked paid needs both a payment date and a paid amount.
  if (image[t::kStatus.offset] == t::kPaid &&
      (Value(image, t::kPaymentDate) == 0 || paid == 0)) {
    return kWrongPaymentData;
  }
  return {};
}

}  // namespace

std::string InsertionCheck(const char* image) {
  std::string refused = ValueChecks(image);
  if (refused.empty()) refused = PaymentChecks(image);
  return refused;
}

std::string AlterationCheck(const char* image, const char* stored) {
  // Tested before the image, so a title already paid gets this refusal whatever the form holds.
  // Only zero or not matters here, so the order of the date's digits plays no part.
  if (Value(stored, t::kPaymentDate) != 0) return kNotAllowed;
  std::string refused = InsertionCheck(image);
  if (!refused.empty()) return refused;
  // The conversion works in place, so it is done on a copy and the form's image keeps its own date
  // order.
  char file[rec::kPayableTitleLength];
  std::memcpy(file, image, sizeof file);
  rec::TitleDatesToFile(file);
  const std::string_view issue(file + t::kIssueDate.offset, 8);
  const std::string_view due(file + t::kDueDate.offset, 8);
  const std::string_view paid(file + t::kPaymentDate.offset, 8);
  // Comparing text gives the order in time only because the year now comes first. Equal dates
  // pass, and the payment date is compared only when one is set.
  if (due < issue || (paid != t::kNoDate && paid < issue)) return kWrongDates;
  return {};
}

void ClearUnchargedCostCentres(char* image) {
  for (int i = 0; i < 3; ++i) {
    // The two arrays are paired by index: amount i belongs to code i.
    if (Value(image, t::kCostCentreAmounts[i]) == 0) {
      std::memset(image + t::kCostCentres[i].offset, '0', t::kCostCentres[i].width);
    }
  }
}

std::string EditedAmount(const char* amount11) {
  // The last two of the 11 digits are decimals: "00000123456" gives "1.234,56", filled with blanks
  // on the left to 18 characters, the width TitleAuditText relies on.
  return qv::edit::EditDigits(amount11, 11, 2, "ZZZ.ZZZ.ZZZ.ZZ9,99");
}

// The digits are not checked, so a date of zeros comes out as 00/00/0000.
std::string EditedFormDate(const char* d) {
  return std::string(d, 2) + "/" + std::string(d + 2, 2) + "/" + std::string(d + 4, 4);
}

void TitleAuditText(qv::common::AuditText& text, AuditKind kind, const char* r) {
  // Indexed by AuditKind, so the prefixes must stand in the order of its enumerators.
  static constexpr const char* kPrefix[] = {"INCLUSÃO FLUXO: REGISTRO: ",
                                            "ALTERAÇÃO FLUXO: REGISTRO: ",
                                            "EXCLUSÃO FLUXO: REGISTRO: "};
  const std::string amount = EditedAmount(r + t::kAmount.offset);
  text.Literal(kPrefix[static_cast<int>(kind)])
      .Field(r + t::kNumber.offset, 6)
      .Literal(" VALOR: ")
      .Field(amount.data(), 18)
      .Literal(" CADASTRO: ")
      .Field(r + t::kSupplier.offset, 6);
}

// The pointers are read at fixed widths with no terminator needed: 30 characters of the name, 18
// of the document and three slices of 30 from the notes.
std::vector<VoucherLine> VoucherLines(const char* image, const char* name40,
                                      const char* document18, const char* notes90) {
  auto line = [](std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s += p;
    // Pads a short line and cuts a long one, so the parts need not add up to 80.
    s.resize(80, ' ');
    return s;
  };
  auto text = [](const char* utf8) { return qv::sys::FromUtf8(utf8); };
  const std::string dashes(80, '-');
  // Fills the part right of the bar: 36 characters up to and including it, and 44 here, make 80.
  const std::string rule(44, '_');
  const std::string amount = EditedAmount(image + t::kAmount.offset);
  return {
      {line({std::string(name40, 30), std::string(16, ' '), "Vencimento: ",
             EditedFormDate(image + t::kDueDate.offset)}),
       1},
      {dashes, 2},
      {line({"CNPJ: ", std::string(document18, 18), "     LANC/NUMERO: ",
             std::string(image + t::kNumber.offset, 6), "/",
             std::string(image + t::kDocument.offset, 8)}),
       2},
      {line({"EMISSAO: ", EditedFormDate(image + t::kIssueDate.offset),
             "            VALOR: ", amount}),
       2},
      {dashes, 2},
      {line({"LANCAMENTO: ", amount, "     | ", std::string(notes90, 30)}), 3},
      {line({"  DESCONTO:________________________| ", std::string(notes90 + 30, 30)}), 3},
      {line({"     JUROS:________________________| ", std::string(notes90 + 60, 30)}), 3},
      {line({"DEVOLUCOES:________________________|", rule}), 3},
      {line({"VALOR PAGO:________________________|", rule}), 3},
      {line({text("CHEQUE No.:____________  BANCO:____|"), rule}), 3},
      {line({"     VISTO:________________________|", rule}), 2},
      {dashes, 4},
  };
}

}  // namespace qvmap01
