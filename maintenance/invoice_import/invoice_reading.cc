/*
 * Reads an NF-e into an InvoiceData by trying its elements against a rule table. The fiscal XML
 * reader passes elements to InvoiceRules::Offer, which takes the first rule that fits the name,
 * the tag and the place, and Apply stores the value at once in the header, the current row or a
 * block. Flags kept between calls tell where the document stands, so one name can feed different
 * fields. Finish then either resets the invoice or completes its blocks and nets the charges. The
 * invoice must be in its initial state before a read.
 */
#include "maintenance/invoice_import/invoice_reading.h"

#include <cstring>

#include "common/fiscal_xml/numbers.h"
#include "common/fiscal_xml/reader.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qvmanx1 {

namespace {

namespace fx = qv::fiscal_xml;
namespace ir = qv::records::invoice_row;
namespace it = qv::records::invoice_totals;
namespace ix = qv::records::invoice_tax;
using qv::sys::ReadDigits;
using qv::sys::StoreLast;
using qv::sys::Wide;

// Holds tests these against the flags kept while reading. They let one name serve several places,
// as VBC does for the totals and for each of four tax groups.
enum class When { kAlways, kTotals, kItems, kIcms, kIpi, kPis, kCofins, kSubstitution,
                  kIssuerOpen, kIssuerIdOpen };

enum class Act {
  kTotalsFlag, kTaxGroup, kNumber, kIssueDate, kIssueDateTime, kIssuerId, kIssuerText,
  kIssuerIe, kTotalsAmount, kTaxAmount, kInvoiceTotal, kItemStart, kRowText, kEan,
  kDescription, kQuantity, kUnitPrice, kProductValue, kRowAmount,
};

// What a row amount does after its store.
enum Extra { kPlain = 0, kPerUnit = 1, kSumOther = 2, kSumDiscount = 4 };

// The fields change meaning with `act`: a tax group's rule carries its group character in
// `offset`, a text rule its width in `int_digits`. An amount fills int_digits + decimals digits,
// so with 6 and 3 the value 12.5 is 000012500.
struct Rule {
  const char* name;   // upper-cased element name
  bool container;     // acts at the start tag
  When when;
  Act act;
  int offset = 0;     // field of the row, the header or a block
  int int_digits = 0; // amount: integer digits; text: width
  int decimals = 0;   // amount: decimals; text: 1 = upper-cased
  int extra = kPlain;
};

// The element rule table, in the order the rules are tried.
const Rule kRules[] = {
    {"TOTAL", true, When::kAlways, Act::kTotalsFlag},                                  // 1
    {"ICMS", true, When::kAlways, Act::kTaxGroup, '1'},                               // 2
    {"IPI", true, When::kAlways, Act::kTaxGroup, '2'},                                // 3
    {"PIS", true, When::kAlways, Act::kTaxGroup, '3'},                                // 4
    {"COFINS", true, When::kAlways, Act::kTaxGroup, '4'},                             // 5
    {"NNF", false, When::kAlways, Act::kNumber},                                      // 6
    {"DEMI", false, When::kAlways, Act::kIssueDate},                                  // 7
    {"DHEMI", false, When::kAlways, Act::kIssueDateTime},                             // 7'
    {"CNPJ", false, When::kIssuerIdOpen, Act::kIssuerId},                             // 8
    {"CPF", false, When::kIssuerIdOpen, Act::kIssuerId},                              // 9
    {"XNOME", false, When::kIssuerOpen, Act::kIssuerText, header::kIssuerName, 50},   // 10
    {"FONE", false, When::kIssuerOpen, Act::kIssuerText, header::kIssuerPhone, 15},   // 11
    {"IE", false, When::kIssuerOpen, Act::kIssuerIe},                                 // 12
    {"VFRETE", false, When::kTotals, Act::kTotalsAmount, it::kFreight, 6, 2},         // 13
    {"VSEG", false, When::kTotals, Act::kTotalsAmount, it::kInsurance, 6, 2},         // 14
    {"VOUTRO", false, When::kTotals, Act::kTotalsAmount, it::kOtherCharges, 6, 2},    // 15
    {"VDESC", false, When::kTotals, Act::kTotalsAmount, it::kDiscount, 6, 2},         // 16
    {"VBC", false, When::kTotals, Act::kTaxAmount, ix::kIcmsBase, 9, 2},              // 17
    {"VICMS", false, When::kTotals, Act::kTaxAmount, ix::kIcms, 9, 2},                // 18
    {"VBCST", false, When::kTotals, Act::kTaxAmount, ix::kStBase, 9, 2},              // 19
    {"VST", false, When::kTotals, Act::kTaxAmount, ix::kSt, 9, 2},                    // 20
    {"VPROD", false, When::kTotals, Act::kTaxAmount, ix::kProducts, 9, 2},            // 21
    {"VII", false, When::kTotals, Act::kTaxAmount, ix::kImportTax, 9, 2},             // 22
    {"VIPI", false, When::kTotals, Act::kTaxAmount, ix::kIpi, 9, 2},                  // 23
    {"VPIS", false, When::kTotals, Act::kTaxAmount, ix::kPis, 9, 2},                  // 24
    {"VCOFINS", false, When::kTotals, Act::kTaxAmount, ix::kCofins, 9, 2},            // 25
    {"VNF", false, When::kAlways, Act::kInvoiceTotal},                                // 26
    {"PROD", true, When::kAlways, Act::kItemStart},                                   // 27
    {"CPROD", false, When::kItems, Act::kRowText, ir::kSupplierCode, 20, 0},          // 28
    {"CEAN", false, When::kItems, Act::kEan},                                         // 29
    {"XPROD", false, When::kItems, Act::kDescription},                                // 30
    {"UCOM", false, When::kItems, Act::kRowText, ir::kUnit, 5, 1},                    // 31
    {"QCOM", false, When::kItems, Act::kQuantity},                                    // 32
    {"VUNCOM", false, When::kItems, Act::kUnitPrice},                                 // 33
    {"VPROD", false, When::kItems, Act::kProductValue},                               // 34
    {"VOUTRO", false, When::kItems, Act::kRowAmount, ir::kOtherPerUnit, 6, 2, kPerUnit | kSumOther},  // 35
    {"VDESC", false, When::kItems, Act::kRowAmount, ir::kDiscountPerUnit, 6, 3, kPerUnit | kSumDiscount},  // 36
    {"VBC", false, When::kIcms, Act::kRowAmount, ir::kIcmsBase, 6, 3},                // 37
    {"VBC", false, When::kIpi, Act::kRowAmount, ir::kIpiBase, 6, 2},                  // 38
    {"VBC", false, When::kPis, Act::kRowAmount, ir::kPisBase, 6, 2},                  // 39
    {"VBC", false, When::kCofins, Act::kRowAmount, ir::kCofinsBase, 6, 2},            // 40
    {"PREDBC", false, When::kItems, Act::kRowAmount, ir::kIcmsBaseReduction, 3, 2},   // 41
    {"PREDBCST", false, When::kItems, Act::kRowAmount, ir::kStBaseReduction, 3, 2},   // 42
    {"PICMS", false, When::kItems, Act::kRowAmount, ir::kIcmsRate, 3, 2},             // 43
    {"VICMS", false, When::kItems, Act::kRowAmount, ir::kIcmsPerUnit, 6, 3, kPerUnit},  // 44
    {"PMVAST", false, When::kItems, Act::kRowAmount, ir::kStMargin, 3, 3},            // 45
    {"VBCST", false, When::kSubstitution, Act::kRowAmount, ir::kStBase, 6, 2},        // 46
    {"VBCSTRET", false, When::kSubstitution, Act::kRowAmount, ir::kStBase, 6, 2},
    {"PICMSST", false, When::kSubstitution, Act::kRowAmount, ir::kStRate, 3, 2},      // 47
    {"PICMSSTRET", false, When::kSubstitution, Act::kRowAmount, ir::kStRate, 3, 2},
    {"VICMSST", false, When::kSubstitution, Act::kRowAmount, ir::kStPerUnit, 6, 2, kPerUnit},  // 48
    {"VICMSSTRET", false, When::kSubstitution, Act::kRowAmount, ir::kStPerUnit, 6, 2, kPerUnit},
    {"PIPI", false, When::kItems, Act::kRowAmount, ir::kIpiRate, 3, 2},               // 49
    {"VIPI", false, When::kItems, Act::kRowAmount, ir::kIpiPerUnit, 6, 3, kPerUnit},  // 50
    {"PPIS", false, When::kItems, Act::kRowAmount, ir::kPisRate, 3, 2},               // 51
    {"VPIS", false, When::kItems, Act::kRowAmount, ir::kPisPerUnit, 6, 3, kPerUnit},  // 52
    {"PCOFINS", false, When::kItems, Act::kRowAmount, ir::kCofinsRate, 3, 2},         // 53
    {"VCOFINS", false, When::kItems, Act::kRowAmount, ir::kCofinsPerUnit, 6, 3, kPerUnit},  // 54
};

class InvoiceRules : public fx::ElementRules {
 public:
  explicit InvoiceRules(InvoiceData* data) : d_(*data) {}

  bool too_many_items = false;

  fx::Answer Offer(const fx::Element& e) override {
    // Where an element stands that the table alone cannot tell.
    if (e.name == "NFREF") {
      // True from the start tag to the end tag, so that the CNPJ or CPF of a referenced document
      // is not taken for the issuer's.
      in_nfref_ = e.start;
      return fx::Answer::kGoOn;
    }
    // Must stand before the next test, which would drop the end of an EMIT that carries no text.
    // Once set, the flag keeps the names and telephones of later parties out of the issuer's
    // fields.
    if (e.name == "EMIT" && !e.start) issuer_flag_ = true;  // the issuer block ends
    if (!e.start && !e.has_text) return fx::Answer::kGoOn;  // a missing element
    for (const Rule& r : kRules) {
      // Containers match at the start tag, the other rules at the end tag, where the text is
      // known. The first match settles the element: VPROD inside an item passes over its totals
      // rule, whose condition fails, and reaches the row rule. An element that fits no rule is
      // ignored.
      if (r.container != e.start || e.name != r.name || !Holds(r.when)) continue;
      return Apply(r, e.value);
    }
    return fx::Answer::kGoOn;
  }

 private:
  bool Holds(When w) const {
    // Asking for an item keeps Row() inside the table: with a count of 0 it would point one row
    // before it. TOTAL closes the item rules for the rest of the read, as its flag is not reset.
    const bool items = !totals_flag_ && item_count_ > 0;
    switch (w) {
      case When::kAlways: return true;
      case When::kTotals: return totals_flag_;
      case When::kItems: return items;
      case When::kIcms: return items && tax_group_ == '1';
      case When::kIpi: return items && tax_group_ == '2';
      case When::kPis: return items && tax_group_ == '3';
      case When::kCofins: return items && tax_group_ == '4';
      case When::kSubstitution: {
        if (!items) return false;
        const std::string_view c = qv::sys::GetBytes(Row(), ir::kIcmsSituationCode, 2);
        return c == "10" || c == "30" || c == "60" || c == "70";
      }
      case When::kIssuerOpen: return !issuer_flag_ && !in_nfref_;
      case When::kIssuerIdOpen:
        // The field is its own flag: it stays open while all zeros, so the first nonzero CNPJ or
        // CPF stands. This rests on the zeros set by InvoiceData's constructor.
        return !in_nfref_ && qv::sys::IsAllZeros(d_.header.data() + header::kIssuerId, 14);
    }
    return false;
  }

  char* Row() const { return d_.row(item_count_); }

  fx::Answer Apply(const Rule& r, std::string_view v) {
    char* h = d_.header.data();
    switch (r.act) {
      case Act::kTotalsFlag: totals_flag_ = true; break;
      case Act::kTaxGroup: tax_group_ = static_cast<char>(r.offset); break;
      case Act::kNumber:
        // Only the first NNF counts; a later one, such as that of a referenced invoice, would
        // otherwise replace the number.
        if (!number_taken_) fx::DigitsStore(h + header::kNumber, 8, v);
        number_taken_ = true;
        break;
      case Act::kIssueDate:
        if (!date_taken_) StoreDate(v);
        date_taken_ = true;
        break;
      case Act::kIssueDateTime:  // dhEmi: only when no dEmi was read; its date part
        // The time must be cut off because StoreDate takes the last 8 digits:
        // 2024-03-05T10:20:30-03:00 taken whole would give 20300300 instead of 20240305. Without a
        // T, find returns npos and the whole text is used.
        if (!date_taken_) StoreDate(v.substr(0, v.find('T')));
        date_taken_ = true;
        break;
      case Act::kIssuerId: fx::DigitsStore(h + header::kIssuerId, 14, v); break;
      case Act::kIssuerText: fx::TextStore(h + r.offset, r.int_digits, v, true); break;
      case Act::kIssuerIe:
        // Set here as well as at the end of EMIT, so a second IE cannot replace the first.
        issuer_flag_ = true;
        fx::TextStore(h + header::kIssuerIe, 18, v, true);
        break;
      case Act::kTotalsAmount: fx::AmountStore(d_.totals.data() + r.offset, r.int_digits, r.decimals, v); break;
      case Act::kTaxAmount: fx::AmountStore(d_.tax.data() + r.offset, r.int_digits, r.decimals, v); break;
      case Act::kInvoiceTotal:
        fx::AmountStore(d_.totals.data() + it::kInvoiceTotal, 9, 2, v);
        // The one rule that answers kEnd: the other totals must stand before VNF to be taken.
        return fx::Answer::kEnd;
      case Act::kItemStart:
        // Tested before the count rises, so Row() never goes past row 400. The flag tells Finish
        // the reason, which the refusal alone does not carry.
        if (item_count_ == qv::records::kInvoiceItemRows) {
          too_many_items = true;
          return fx::Answer::kRefuse;
        }
        ++item_count_;
        // Starts the row's own state. Otherwise its text would go on at the last row's column, and
        // a VBC ahead of any tax group would be stored under the last row's group.
        append_pointer_ = 1;
        tax_group_ = '0';
        Row()[ir::kImportMark] = '1';
        qv::sys::FillBlanks(Row(), ir::kItemTextLine, ir::kItemTextWidth);
        break;
      case Act::kRowText: fx::TextStore(Row() + r.offset, r.int_digits, v, r.decimals == 1); break;
      case Act::kEan:
        fx::DigitsStore(Row() + ir::kEan, 13, v);
        Append(AppendedPart(v));
        break;
      case Act::kDescription: {
        fx::TextStore(Row() + ir::kDescription, 50, v, true);
        // The skipped columns stay blank from the item's start, which parts the fields by two
        // blanks. A 13-digit EAN fills columns 1 to 13, so the description begins at 16.
        append_pointer_ += 2;
        std::string upper(v);
        qv::sys::UpperCase1252(upper.data(), upper.size());
        Append(AppendedPart(upper));
        break;
      }
      case Act::kQuantity:
        fx::AmountStore(Row() + ir::kQuantity, 6, 3, v);
        append_pointer_ += 2;
        Append(AppendedPart(v));
        break;
      case Act::kUnitPrice:
        fx::AmountStore(Row() + ir::kUnitPrice, 6, 3, v);
        // The price is not shown in the text line but its gap is kept: with the step made for the
        // value, four blanks part quantity and value.
        append_pointer_ += 2;
        break;
      case Act::kProductValue:
        fx::AmountStore(Row() + ir::kProductValue, 6, 3, v);
        append_pointer_ += 2;
        Append(AppendedPart(v));
        // Runs here because it needs all three values of the row: QCOM and VUNCOM must have been
        // stored before VPROD.
        UnitPriceRule();
        break;
      case Act::kRowAmount: RowAmount(r, v); break;
    }
    return fx::Answer::kGoOn;
  }

  // The last 8 digits read as YYYYMMDD, stored DDMMYYYY.
  void StoreDate(std::string_view v) {
    char ymd[8];
    fx::DigitsStore(ymd, 8, v);
    char* out = d_.header.data() + header::kIssueDate;
    // 20240305 becomes 05032024.
    std::memcpy(out, ymd + 6, 2);
    std::memcpy(out + 2, ymd + 4, 2);
    std::memcpy(out + 4, ymd, 4);
  }

  void Append(std::string_view part) {
    // The steps of 2 are not checked where they are made, so the column can lie beyond the width.
    // Without this test `room` could wrap round to a huge unsigned number.
    if (append_pointer_ < 1 || append_pointer_ > ir::kItemTextWidth) return;
    const std::size_t room = ir::kItemTextWidth - append_pointer_ + 1;
    const std::size_t n = part.size() < room ? part.size() : room;
    std::memcpy(Row() + ir::kItemTextLine + append_pointer_ - 1, part.data(), n);
    append_pointer_ += static_cast<int>(n);
  }

  void RowAmount(const Rule& r, std::string_view v) {
    char* field = Row() + r.offset;
    const int width = r.int_digits + r.decimals;
    fx::AmountStore(field, r.int_digits, r.decimals, v);
    // Read back from the field, so that the sums and the quotient work on the amount in the
    // field's own scale.
    const Wide amount = ReadDigits(field, width);
    char* totals = d_.totals.data();
    if (r.extra & kSumOther)
      StoreLast(totals + it::kItemsOtherCharges, 8,
                ReadDigits(totals + it::kItemsOtherCharges, 8) + amount);
    if (r.extra & kSumDiscount)  // the third decimal dropped
      StoreLast(totals + it::kItemsDiscounts, 8,
                ReadDigits(totals + it::kItemsDiscounts, 8) + amount / 10);
    if (r.extra & kPerUnit) {
      // Quantity is in thousandths, hence the x 1000. A discount of 10.00 on 3.000 units is 10000
      // x 1000 / 3000 = 3333, or 3.333 a unit, while the sum above has already received the whole
      // 10.00. With a zero quantity the field keeps the row's whole amount.
      const Wide quantity = ReadDigits(Row() + ir::kQuantity, 9);
      if (!quantity.zero()) StoreLast(field, width, amount * 1000 / quantity);
    }
  }

  // The unit price and the product value made to agree: a unit price above
  // value / quantity is lowered to it, otherwise the value is recomputed
  // from the unit price. With a zero quantity there is no quotient and both
  // stay as read (the value is not thrown away).
  void UnitPriceRule() {
    char* row = Row();
    const Wide quantity = ReadDigits(row + ir::kQuantity, 9);
    const Wide price = ReadDigits(row + ir::kUnitPrice, 9);
    const Wide value = ReadDigits(row + ir::kProductValue, 9);
    // Both sides have six decimals. Price 3.334 x quantity 3.000 is 10002000, above the value
    // 10.000 as 10000000, so the price becomes 10000 x 1000 / 3000 = 3.333.
    if (!value.zero() && (quantity.zero() || price * quantity > value * 1000)) {
      if (!quantity.zero()) StoreLast(row + ir::kUnitPrice, 9, value * 1000 / quantity);
    } else {
      // Price 3.333 x 3.000 is below 10.000, so the value becomes 9.999. A zero value is filled
      // from the price in the same way.
      StoreLast(row + ir::kProductValue, 9, price * quantity / 1000);
    }
  }

  InvoiceData& d_;
  // Also the number of the current row, counted from 1 as InvoiceData::row takes it; 0 until the
  // first PROD.
  int item_count_ = 0;
  // Next column to write in the item text line, counted from 1.
  int append_pointer_ = 1;
  bool totals_flag_ = false;
  bool issuer_flag_ = false;
  // "0" until a tax group opens in the row. End tags do not reset it, so a group stays current
  // until the next group or item starts.
  char tax_group_ = '0';
  bool in_nfref_ = false;
  bool number_taken_ = false;
  bool date_taken_ = false;
};

// The last step of either read. `error` is passed on only for a file that could not be read.
ReadResult Finish(const fx::ReadResult& r, bool too_many, InvoiceData* data) {
  ReadResult out;
  switch (r.refusal) {
    case fx::Refusal::kNone: out.outcome = ReadOutcome::kRead; break;
    case fx::Refusal::kUnreadable: out.outcome = ReadOutcome::kNoFile; out.error = r.error; break;
    case fx::Refusal::kNotDocument: out.outcome = ReadOutcome::kNotNfe; break;
    case fx::Refusal::kByRules:
      out.outcome = too_many ? ReadOutcome::kTooManyItems : ReadOutcome::kInvalidXml;
      break;
    default: out.outcome = ReadOutcome::kInvalidXml; break;
  }
  if (out.outcome != ReadOutcome::kRead) {
    *data = InvoiceData();  // nothing of a document not read whole is kept
    return out;
  }
  char* h = data->header.data();
  // Blanks go in first, so that a key shorter than 44 characters is followed by blanks.
  std::memcpy(h + header::kAccessKey, std::string(44, ' ').data(), 44);
  std::memcpy(h + header::kAccessKey, r.access_key.data(), r.access_key.size());
  // The totals and tax blocks carry their own copies of the issuer's id and IE, made here because
  // both are final only after the read.
  std::memcpy(data->totals.data() + it::kIssuerId, h + header::kIssuerId, 14);
  std::memcpy(data->tax.data() + ix::kIssuerIe, h + header::kIssuerIe, 18);
  // Must run once, after the rows have added up their charges and discounts; a second run would
  // take the items' part off again.
  NetInvoiceCharges(data->totals.data());
  return out;
}

const std::vector<fx::DocumentKind> kNfe = {{"INFNFE", "NFE", {"NFE"}}};

}  // namespace

// kRead and kNoFile have no text here and give an empty one.
std::string_view OutcomeText(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kInvalidXml: return "Arquivo XML inválido";
    case ReadOutcome::kNotNfe: return "Arquivo não é uma NF-e";
    case ReadOutcome::kTooManyItems: return "NF-e com mais de 400 itens";
    default: return "";
  }
}

// Keeps the text up to the first two blanks in a row, the gap that parts the fields of the item
// text line. "OLEO  5W30" gives "OLEO"; single blanks stay.
std::string_view AppendedPart(std::string_view value_text) {
  const std::size_t pair = value_text.find("  ");
  return pair == std::string_view::npos ? value_text : value_text.substr(0, pair);
}

// Leaves in the invoice's other charges and discount only what the rows do not already carry,
// since CostRow adds the row's own amounts and the shared ones and would count them twice.
void NetInvoiceCharges(char* t) {
  for (const auto& [invoice, items] : {std::pair{it::kOtherCharges, it::kItemsOtherCharges},
                                       std::pair{it::kDiscount, it::kItemsDiscounts}}) {
    const Wide a = ReadDigits(t + invoice, 8);
    const Wide b = ReadDigits(t + items, 8);
    // Charges of 50.00 with 30.00 in the rows leave 20.00. When the rows hold more than the
    // invoice total, the total stays as read, so the field never has to take a negative amount.
    if (a >= b) StoreLast(t + invoice, 8, a - b);
  }
}

ReadResult ReadInvoiceBytes(std::string_view bytes, InvoiceData* data) {
  // The rules keep the flags and counts of one document, so each read needs a new object. They
  // write into `data` as they go, and it is complete only after Finish.
  InvoiceRules rules(data);
  const fx::ReadResult r = fx::ReadFiscalXml(bytes, kNfe, rules);
  return Finish(r, rules.too_many_items, data);
}

ReadResult ReadInvoiceFile(std::string_view win_path, InvoiceData* data) {
  InvoiceRules rules(data);
  const fx::ReadResult r = fx::ReadFiscalXmlFile(win_path, kNfe, rules);
  // Both entry points end in Finish, so a failed read leaves `data` in its initial state and not
  // half filled.
  return Finish(r, rules.too_many_items, data);
}

}  // namespace qvmanx1
