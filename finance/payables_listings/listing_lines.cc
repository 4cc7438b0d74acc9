/*
 * Composes the text lines of the payables listings and of the export from one title record and the
 * texts read for it. The lines of the posting listing are returned as strings, laid on a blank
 * 132-character line at fixed columns. The title lines of the detailed and supplier listings go
 * straight into the spool's line area through a running cursor. Both ways rely on the edited
 * numbers and dates having the width of their mask. No state is kept between calls.
 */
#include "finance/payables_listings/listing_lines.h"

#include <algorithm>
#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/payable_title_record.h"
#include "finance/payables_listings/report_rules.h"
#include "platform/sys/text.h"

namespace qvmap06 {

namespace t = qv::records::title;
namespace edit = qv::edit;

namespace {

// The view points into the title record itself, so it holds good only while the record keeps its
// bytes.
std::string_view Of(const char* title, t::Field f) {
  return {title + f.offset, static_cast<std::size_t>(f.width)};
}

// Places `value` at `column`, cut at the line's end.
void Put(std::string& line, int column, std::string_view value) {
  // A column past the end is dropped here, since replace would throw on it. Below, as many
  // characters are inserted as erased, so the line keeps its length: 30 characters at column 113
  // of 132 are cut to 19.
  if (column >= static_cast<int>(line.size())) return;
  line.replace(column, std::min(value.size(), line.size() - column), value.substr(0, line.size() - column));
}

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The result has exactly `width` characters: longer text is cut, shorter text is padded with
// blanks.
std::string Fit(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

// Only the pointer goes on, with a fixed count of 11, so the view must hold at least 11 digits;
// its own length is not looked at. The title number (6) and the cost-centre code (10) work the
// same way.
std::string EditedAmount(std::string_view d) { return edit::EditDigits(d.data(), 11, 2, "ZZZ.ZZZ.ZZ9,99"); }

// The remainder keeps the value within the 14 digits of the mask: 123456 cents print as 1.234,56.
std::string EditedTotal(std::int64_t cents) {
  return edit::EditNumber(qv::sys::Wide(cents % kTotalModulus), 2, "ZZZ.ZZZ.ZZZ.ZZ9,99");
}

std::string EditedTitleNumber(std::string_view d) { return edit::EditDigits(d.data(), 6, 0, "ZZZ.ZZ9"); }

std::string EditedCostCentreCode(std::string_view c) {
  return edit::EditDigits(c.data(), 10, 0, "Z.ZZ.ZZ.ZZ.ZZ9");
}

std::string LongDateText(std::string_view d) { return edit::EditDateSlashes(d); }

// Code, blank and cut description make 30 characters, the same width as the blank result, so
// SecondLine can set references 31 columns apart with one blank between them.
std::string Reference(std::string_view edited_code, std::string_view description30) {
  if (Blank(description30)) return std::string(30, ' ');
  return std::string(edited_code) + " " + Fit(description30, 15);
}

std::string DetailLine(const char* title, const TitleTexts& x, std::string_view amount11) {
  std::string l(kLineWidth, ' ');
  Put(l, 0, EditedTitleNumber(Of(title, t::kNumber)));
  Put(l, 8, ShortDateText(Of(title, t::kIssueDate)));
  Put(l, 17, ShortDateText(Of(title, t::kDueDate)));
  Put(l, 26, ShortDateText(Of(title, t::kPaymentDate)));
  Put(l, 35, x.history);
  Put(l, 66, Of(title, t::kDocument));
  Put(l, 75, Of(title, t::kInstallment));
  // The name field has 40 characters and would run to column 121. The amount covers it from 113
  // on, but column 112 would lose its blank without this cut.
  Put(l, 82, std::string_view(x.supplier).substr(0, 30));
  Put(l, 113, EditedAmount(amount11));
  l[128] = title[t::kNature.offset];
  l[130] = title[t::kStatus.offset];
  return l;
}

std::string SecondLine(const TitleTexts& x) {
  std::string l(kLineWidth, ' ');
  // With a link the references follow it; without one they move left to column 0. When both the
  // link and the first reference are blank the result is empty, and ListingByPosting then prints
  // no second line.
  if (!Blank(x.link)) {
    Put(l, 0, x.link);
    Put(l, 31, x.refs[0]);
    Put(l, 62, x.refs[1]);
    Put(l, 93, x.refs[2]);
  } else if (!Blank(x.refs[0])) {
    Put(l, 0, x.refs[0]);
    Put(l, 31, x.refs[1]);
    Put(l, 62, x.refs[2]);
  } else {
    return {};
  }
  return l;
}

// The runs of blanks line the headings up with the columns of DetailLine: HISTORICO at 35,
// DOCUMENTO at 66, CADASTRO at 82, and VALOR TITULO ending at 126 with the amount. Move both
// together.
std::string PostingHeadings() {
  return " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
         "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
}

std::string TotalsLine(std::string_view lead, std::int64_t debits, std::int64_t credits) {
  const bool d = debits > credits;
  // The smaller sum is taken from the larger, so the balance is never negative and the letter
  // carries the side: debits 5000 and credits 8000 give 30,00 C.
  const std::int64_t balance = d ? debits - credits : credits - debits;
  return std::string(lead) + "DEBITOS: " + EditedTotal(debits) + " - CREDITOS: " + EditedTotal(credits) +
         " - SALDO: " + EditedTotal(balance) + " " + (d ? "D" : "C");
}

// The last name heads the three reference columns, so 14 names stand over the 16 values of
// ExportLine. The order of the two must stay the same.
std::string ExportHeader() {
  return qv::sys::FromUtf8(
      "SEQUÊNCIA;PAGAMENTO;DOCUMENTO;PARCELA;FORNECEDOR;CÓDIGO;CNPJ/CPF;VALOR;EMPRESA;HISTÓRICO;"
      "EMISSÃO;VENCIMENTO;NATUREZA/SITUAÇÃO;REFERÊNCIAS");
}

std::string ExportLine(const char* title, const TitleTexts& x, std::string_view amount11) {
  const std::string values[] = {
      std::string(Of(title, t::kNumber)),
      LongDateText(Of(title, t::kPaymentDate)),
      std::string(Of(title, t::kDocument)),
      std::string(Of(title, t::kInstallment)),
      Fit(x.supplier, 40),
      std::string(Of(title, t::kSupplier)),
      Fit(x.document, 18),
      EditedAmount(amount11),
      Fit(x.link, 30),
      Fit(x.history, 30),
      LongDateText(Of(title, t::kIssueDate)),
      LongDateText(Of(title, t::kDueDate)),
      std::string{title[t::kNature.offset], '|', title[t::kStatus.offset]},
      Fit(x.refs[0], 30),
      Fit(x.refs[1], 30),
      Fit(x.refs[2], 30),
  };
  std::string l;
  for (const std::string& v : values) {
    // The title number comes first and is not empty, so `l` is empty only before the first value;
    // blank values later on still get their separator.
    if (!l.empty()) l += ';';
    l += v;
  }
  return l;
}

namespace {

// Writes values one after the other into a blank line area, each value at
// its width (cut or left blank-padded).
class Cursor {
 public:
  // A value at a width of its own.
  struct Field {
    std::string_view bytes;
    std::size_t width;
  };
  // A YYYYMMDD date as DD/MM/YY (ShortDateText).
  struct ShortDate {
    std::string_view yyyymmdd;
  };

  explicit Cursor(qv::common::PrintLine& line) : line_(line) {}
  Cursor& operator<<(std::string_view bytes) { return *this << Field{bytes, bytes.size()}; }
  Cursor& operator<<(char c) { return *this << Field{std::string_view(&c, 1), 1}; }
  // The local buffer may go out of scope on return because the Field overload copies the bytes at
  // once.
  Cursor& operator<<(ShortDate d) {
    char text[edit::kShortDateWidth];
    edit::EditShortDateTo(d.yyyymmdd, text);
    return *this << Field{std::string_view(text, edit::kShortDateWidth), edit::kShortDateWidth};
  }
  // Copied here rather than through PrintLine::Bytes: a block is some
  // twenty values, and this is the detailed listing's inner loop.
  Cursor& operator<<(Field f) {
    // Copies the least of the bytes given, the width and the room left, yet the column moves by
    // the full width. The skipped part stays as it was, so the area must be blank beforehand.
    // Eight bytes at width 30 from column 120 of 132 are copied whole; the column becomes 150 and
    // later values copy nothing.
    const std::size_t room = column_ < line_.width() ? static_cast<std::size_t>(line_.width() - column_) : 0;
    std::memcpy(line_.data() + column_, f.bytes.data(), std::min({f.bytes.size(), f.width, room}));
    column_ += static_cast<int>(f.width);
    return *this;
  }

 private:
  qv::common::PrintLine& line_;
  int column_ = 0;
};

}  // namespace

void DetailedLine1(qv::common::PrintLine& line, const char* title) {
  Cursor(line) << "SEQUENCIA: " << EditedTitleNumber(Of(title, t::kNumber)) << " - DOCUMENTO: "
               << Of(title, t::kDocument) << ' ' << Of(title, t::kInstallment);
}

// This amount and the paid one in DetailedLine3 come straight from the title; the run's choice of
// amount has no say in them.
void DetailedLine2(qv::common::PrintLine& line, const char* title) {
  Cursor(line) << "EMISSAO: " << Cursor::ShortDate{Of(title, t::kIssueDate)} << " - VENCIMENTO: "
               << Cursor::ShortDate{Of(title, t::kDueDate)} << " - VALOR: " << EditedAmount(Of(title, t::kAmount))
               << ' ' << title[t::kNature.offset];
}

void DetailedLine3(qv::common::PrintLine& line, const char* title, const TitleTexts& x) {
  Cursor(line) << "PAGAMENTO: " << Cursor::ShortDate{Of(title, t::kPaymentDate)} << " - VALOR: "
               << EditedAmount(Of(title, t::kPaidAmount)) << " - SIT.: " << title[t::kStatus.offset]
               << " - HIST.: " << Cursor::Field{x.history, 30};
}

void DetailedLine4(qv::common::PrintLine& line, const char*, const TitleTexts& x) {
  Cursor(line) << "CADASTRO: " << x.supplier_code << "  " << Cursor::Field{x.supplier, 40} << " - EMPRESA: "
               << Cursor::Field{x.link, 30};
}

void DetailedReference(qv::common::PrintLine& line, const char* title, int slot, const TitleTexts& x) {
  // `slot` runs from 0 to 2, as it indexes three-entry arrays, and prints as 1 to 3.
  const char number = static_cast<char>('1' + slot);
  Cursor(line) << "REFERENCIA " << number << ": " << x.cost_centre_codes[slot] << ' '
               << Cursor::Field{x.cost_centres[slot], 30} << " VALOR: "
               << EditedAmount(Of(title, t::kCostCentreAmounts[slot]));
}

std::string DetailedTotals(std::int64_t debits, std::int64_t credits) {
  // Equal sums give "D" here, while TotalsLine gives "C" for them.
  const bool d = debits >= credits;
  const std::int64_t balance = d ? debits - credits : credits - debits;
  // The credit total prints in the 11-digit amount form: its last 11 digits.
  const std::string credit11 = [&] {
    // The remainder of a non-negative sum has at most 11 digits, so the count of zeros cannot
    // wrap: 123456 becomes 00000123456.
    std::string s = std::to_string(credits % 100000000000);
    return std::string(11 - s.size(), '0') + s;
  }();
  return "DEBITOS:" + EditedTotal(debits) + " CREDITOS:" + EditedAmount(credit11) + " SALDO:" +
         EditedTotal(balance) + " " + (d ? "D" : "C");
}

// The due date stands before the issue date, the reverse of DetailLine, to match SupplierHeadings,
// whose HISTORICO at 26 and DOCUMENTO at 57 sit on the columns built here.
void SupplierLine(qv::common::PrintLine& line, const char* title, const TitleTexts& x) {
  Cursor(line) << EditedTitleNumber(Of(title, t::kNumber)) << ' ' << Cursor::ShortDate{Of(title, t::kDueDate)}
               << ' ' << Cursor::ShortDate{Of(title, t::kIssueDate)} << ' ' << Cursor::Field{x.history, 30}
               << ' ' << Of(title, t::kDocument) << ' ' << Of(title, t::kInstallment) << "   "
               << EditedAmount(Of(title, t::kAmount)) << ' ' << title[t::kNature.offset] << "   "
               << title[t::kStatus.offset];
}

std::string SupplierHeading(const char*, const TitleTexts& x) {
  return "CADASTRO: " + x.supplier_code + " " + Fit(x.supplier, 40);
}

std::string SupplierHeadings() {
  return " LANCTO   VENCTO  EMISSAO HISTORICO" + std::string(20, ' ') +
         "  DOCUMENTO           VALOR TITULO    SIT";
}

std::string ForecastPageLine(int page, std::string_view date) {
  // Four digits at most keep the padding count below from wrapping: page 12 prints as "  12" and
  // page 10000 as "   0". The date needs its 8 characters.
  std::string p = std::to_string(page % 10000);
  p = std::string(4 - p.size(), ' ') + p;
  return "Pagina: " + p + " - " + std::string(date.substr(0, 2)) + "/" + std::string(date.substr(2, 2)) + "/" +
         std::string(date.substr(4, 4)) + " - Powered by Quorvane Engenharia de Software";
}

// Only the first cost centre is shown. With the 14-character amount the line comes to 79
// characters.
std::string ForecastLine(const TitleTexts& x, std::string_view amount11) {
  return Fit(x.supplier, 22) + " " + Fit(x.link, 20) + " " + Fit(x.cost_centres[0], 20) + " " +
         EditedAmount(amount11);
}

}  // namespace qvmap06
