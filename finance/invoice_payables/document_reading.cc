/*
 * Turns the bytes of one fiscal XML copy into fixed-width character fields, in two separate
 * readings. The parser offers each element to a rules object, which first updates the block it
 * stands in and then stores the value through an if chain on the element name. The rules write
 * straight into the caller's row or data while the parse is still running. So both readings set
 * start values before the parse, and set them again when the reader reports a problem, to wipe
 * what half a document left behind. Each call makes its own rules object, so no flag or block
 * carries over.
 */
#include "finance/invoice_payables/document_reading.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/fiscal_xml/numbers.h"
#include "common/fiscal_xml/reader.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qvmap05 {

namespace {

namespace fx = qv::fiscal_xml;
using qv::sys::PutBytes;

// Built at the first call and shared by both readings. A kind added here is accepted by both, but
// its fields are stored only if the two Offer methods know its element names.
const std::vector<fx::DocumentKind>& Kinds() {
  static const std::vector<fx::DocumentKind> kinds = {
      {"INFNFE", "NFE", {"NFE"}},
      {"INFCTE", "CTE", {"CTE", "CTEOS"}},
  };
  return kinds;
}

DocumentProblem ProblemOf(const fx::ReadResult& r) {
  // A stop by the rules counts as no problem, so what was stored until then is kept. A refusal not
  // named here falls to kInvalidXml and is never passed off as a good reading.
  switch (r.refusal) {
    case fx::Refusal::kNone: case fx::Refusal::kByRules: return DocumentProblem::kNone;
    case fx::Refusal::kUnreadable: return DocumentProblem::kUnreadable;
    case fx::Refusal::kTooLarge: return DocumentProblem::kTooLarge;
    case fx::Refusal::kNotDocument: return DocumentProblem::kNotDocument;
    default: return DocumentProblem::kInvalidXml;
  }
}

// Where an element stands: the issuer block, the recipient block, neither.
enum class Block { kNone, kIssuer, kRecipient };

// Keeps one current block and no stack: the opening EMIT gives kIssuer, the elements inside keep
// it, and the closing EMIT gives kNone. It must see every element, also those without text, so
// both Offer methods call it before they filter.
Block Track(const fx::Element& e, Block current) {
  if (e.name == "EMIT") return e.start ? Block::kIssuer : Block::kNone;
  if (e.name == "DEST") return e.start ? Block::kRecipient : Block::kNone;
  return current;
}

// VALOR-ELEMENTO: the value upper-cased (Windows-1252), 100 characters.
std::string Upper(std::string_view v) {
  // The blank fill keeps the full width for a short value, so a caller can cut a fixed-width field
  // from it.
  std::string out(fx::kValueWidth, ' ');
  fx::TextStore(out.data(), fx::kValueWidth, v, true);
  return out;
}

// The result has exactly n characters, which the fixed substr positions of the callers rely on.
std::string Digits(std::string_view v, int n) {
  std::string out(n, '0');
  fx::DigitsStore(out.data(), n, v);
  return out;
}

// The date part of a dhEmi value: before its first upper-case "T".
std::string_view DatePart(std::string_view name, std::string_view v) {
  // Without the cut, digits of the time would run into the eight of the date:
  // "2024-03-05T10:20:00" gives "2024-03-05". With no "T", find returns npos and the whole value
  // stays.
  return name == "DHEMI" ? v.substr(0, v.find('T')) : v;
}

// "20240305" becomes "05032024". The argument must have eight characters; substr throws when the
// string is shorter than its start position.
std::string ToDdmmyyyy(const std::string& yyyymmdd) {
  return yyyymmdd.substr(6, 2) + yyyymmdd.substr(4, 2) + yyyymmdd.substr(0, 4);
}

bool Zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// Single blanks inside the text stay: "AB CD" followed by padding gives "AB CD". The result is a
// view into the argument and must not outlive it.
std::string_view BeforeBlankPair(std::string_view v) {
  const std::size_t pair = v.find("  ");
  return pair == std::string_view::npos ? v : v.substr(0, pair);
}

// Pass 1: the list row.
class ListRules : public fx::ElementRules {
 public:
  ListRules(char* row, ListReading* out) : row_(row), out_(*out) {}

  fx::Answer Offer(const fx::Element& e) override {
    block_ = Track(e, block_);
    if (e.start || !e.has_text) return fx::Answer::kGoOn;
    const std::string_view n = e.name;
    // The flag is set by the first such element that has text, even if its digits come out as
    // zeros.
    if ((n == "NNF" || n == "NCT") && !number_taken_) {
      number_taken_ = true;
      out_.number = Digits(e.value, 6);
      PutBytes(row_, list_row::kNumber, 6, out_.number);
      Append(out_.number);
    } else if ((n == "DEMI" || n == "DHEMI") && !date_taken_) {
      date_taken_ = true;
      const std::string d = Digits(DatePart(n, e.value), 8);
      out_.issue_date = d;
      Skip();
      Append(d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4));
    } else if ((n == "CNPJ" || n == "CPF") && block_ == Block::kRecipient) {
      return fx::Answer::kEnd;
    } else if ((n == "CNPJ" || n == "CPF") && block_ == Block::kIssuer && Zero(issuer_id_)) {
      issuer_id_ = Digits(e.value, 14);
      const std::string& d = issuer_id_;
      Skip();
      if (n == "CNPJ") {
        Append(d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" +
               d.substr(8, 4) + "/" + d.substr(12, 2));
      } else {
        // Four leading blanks make the CPF form 18 characters wide, like the CNPJ form, so
        // whatever follows starts in the same column for both.
        Append("    " + d.substr(3, 3) + "." + d.substr(6, 3) + "." + d.substr(9, 3) + "/" +
               d.substr(12, 2));
      }
      // This field takes the text itself, not issuer_id_: the eleven digits of a CPF are followed
      // by three blanks, not preceded by zeros.
      PutBytes(row_, list_row::kCnpj, 14, Upper(e.value).substr(0, 14));
      row_[list_row::kKind] = n == "CNPJ" ? '1' : '2';
    } else if (n == "XNOME" && block_ == Block::kIssuer) {
      Skip();
      Append(BeforeBlankPair(Upper(e.value)));
    }
    return fx::Answer::kGoOn;
  }

 private:
  // Writes nothing; the gap shows as blanks because ClearListRow blanked the row.
  void Skip() { pointer_ += 2; }
  // The position counts from 1. After number, gap, date, gap, identifier and gap it is 41, so a
  // 60-character name is cut to 80 + 1 - 41 = 40. The position is then 81 and later pieces are
  // dropped.
  void Append(std::string_view piece) {
    if (pointer_ < 1 || pointer_ > list_row::kTextWidth) return;
    const int n = std::min<int>(piece.size(), list_row::kTextWidth + 1 - pointer_);
    std::memcpy(row_ + list_row::kText + pointer_ - 1, piece.data(), n);
    pointer_ += n;
  }

  char* row_;
  ListReading& out_;
  Block block_ = Block::kNone;
  bool number_taken_ = false, date_taken_ = false;
  std::string issuer_id_ = std::string(14, '0');
  int pointer_ = 1;
};

namespace pr {  // REGISTRO-EMITENTE fields
// Byte offsets into the issuer string. The widths used by the stores must fit between them: the
// name starts at 20 and its 40 bytes end where the address begins, and the 18 bytes of kDisplay
// end at kIe.
constexpr int kCode = 0, kDigits = 6, kName = 20, kAddress = 60, kCity = 110, kState = 140,
              kCep = 142, kPhone = 150, kDisplay = 165, kIe = 183;
}

// Pass 2: the picked document's fields and installments.
class FieldRules : public fx::ElementRules {
 public:
  explicit FieldRules(FiscalDocumentData* d) : d_(*d) {}

  fx::Answer Offer(const fx::Element& e) override {
    block_ = Track(e, block_);
    if (e.start || !e.has_text) return fx::Answer::kGoOn;
    const std::string_view n = e.name;
    const std::string_view v = e.value;
    // The stores below write at fixed offsets, so StartValues must have given the string its full
    // length before the parse.
    char* rec = d_.issuer.data();
    const bool issuer = block_ == Block::kIssuer;
    if (n == "NATOP") {
      fx::TextStore(d_.nature.data(), 50, v, true);
    } else if ((n == "NNF" || n == "NCT") && !number_taken_) {
      number_taken_ = true;
      d_.number = Digits(v, 6);
    } else if ((n == "DEMI" || n == "DHEMI") && !date_taken_) {
      date_taken_ = true;
      d_.issue_date = Digits(DatePart(n, v), 8);
      d_.issue_ddmmyyyy = ToDdmmyyyy(d_.issue_date);
    } else if ((n == "CNPJ" || n == "CPF") && issuer && Zero(d_.issuer_id)) {
      d_.issuer_id = Digits(v, 14);
      // An identifier of zeros leaves the kind as it was, and a later one in the issuer block can
      // still be taken.
      if (!Zero(d_.issuer_id)) d_.issuer_kind = n == "CNPJ" ? '1' : '2';
    } else if (n == "XNOME" && issuer) {
      fx::TextStore(rec + pr::kName, 40, v, true);
    } else if (n == "XLGR" && issuer) {
      fx::TextStore(rec + pr::kAddress, 30, v, true);
    } else if (n == "NRO" && issuer) {
      // Works on the street XLGR has already stored; an XLGR offered after this would overwrite
      // the number.
      AppendAddressNumber(rec + pr::kAddress, Upper(v));
    } else if (n == "XMUN" && issuer) {
      fx::TextStore(rec + pr::kCity, 30, v, true);
    } else if (n == "UF" && issuer) {
      fx::TextStore(rec + pr::kState, 2, v, true);
    } else if (n == "CEP" && issuer) {
      fx::DigitsStore(rec + pr::kCep, 8, v);  // digits only: the field is 9(8)
    } else if (n == "FONE" && issuer) {
      fx::TextStore(rec + pr::kPhone, 15, v, true);
    } else if (n == "IE" && issuer) {
      fx::TextStore(rec + pr::kIe, 18, v, true);
    } else if (n == "DVENC") {
      // The count is also the index of the next free row, so this test keeps a 37th due date out
      // of the array.
      if (d_.installment_count == kInstallmentRows) return fx::Answer::kEnd;
      Installment& row = d_.installments[d_.installment_count++];
      // The amount stays zero, which marks the row as open for the next VDUP.
      row.due = ToDdmmyyyy(Digits(v, 8));
    } else if (n == "VDUP") {
      // An amount with no open row, or whose row has one, opens the next
      // row, due on the issue date: no amount of the document is lost.
      if (d_.installment_count == 0 || !Zero(d_.installments[d_.installment_count - 1].amount)) {
        if (d_.installment_count == kInstallmentRows) return fx::Answer::kEnd;
        d_.installments[d_.installment_count++].due = d_.issue_ddmmyyyy;
      }
      // With one due date and then two amounts, the first amount fills row 0 and the second opens
      // row 1.
      fx::AmountStore(d_.installments[d_.installment_count - 1].amount.data(), 12, 2, v);
    } else if ((n == "VNF" || n == "VTPREST") && !total_taken_) {
      total_taken_ = true;
      fx::AmountStore(d_.total.data(), 12, 2, v);
    }
    return fx::Answer::kGoOn;
  }

 private:
  FiscalDocumentData& d_;
  Block block_ = Block::kNone;
  bool number_taken_ = false, date_taken_ = false, total_taken_ = false;
};

void StartValues(FiscalDocumentData* d) {
  // The assignment below would reset the kind to '1', so it is carried across.
  const char kind = d->issuer_kind;
  *d = FiscalDocumentData();
  d->issuer_kind = kind;
  // A fresh record has an empty issuer string; it needs its 320 bytes before anything is put at an
  // offset.
  d->issuer.assign(kIssuerRecordLength, ' ');
  PutBytes(d->issuer.data(), pr::kCode, 6, "000000");
  PutBytes(d->issuer.data(), pr::kDigits, 14, std::string(14, '0'));
  PutBytes(d->issuer.data(), pr::kCep, 8, "00000000");
}

}  // namespace

std::string_view ProblemText(DocumentProblem problem) {
  switch (problem) {
    case DocumentProblem::kUnreadable: return "Arquivo não pôde ser lido";
    case DocumentProblem::kTooLarge: return "Arquivo XML grande demais";
    case DocumentProblem::kInvalidXml: return "Arquivo XML inválido";
    case DocumentProblem::kNotDocument: return "Arquivo não é NF-e nem CT-e";
    case DocumentProblem::kNone: break;
  }
  return "";
}

void ClearListRow(char* row) {
  std::memset(row, ' ', kListRowLength);
  PutBytes(row, list_row::kNumber, 6, "000000");
  row[list_row::kKind] = '0';
}

ListReading ReadListRow(std::string_view bytes, std::string_view file_name, char* row) {
  ListReading out;
  ClearListRow(row);
  ListRules rules(row, &out);
  const DocumentProblem problem = ProblemOf(fx::ReadFiscalXml(bytes, Kinds(), rules));
  if (problem != DocumentProblem::kNone) {
    // Nothing of a document that cannot be read is listed but its reason.
    out = ListReading();
    // Must follow the reset, which sets the problem back to kNone.
    out.problem = problem;
    ListProblemRow(problem, file_name, row);
    return out;
  }
  PutBytes(row, list_row::kFileName, 90, file_name.substr(0, 90));
  return out;
}

void ListProblemRow(DocumentProblem problem, std::string_view file_name, char* row) {
  ClearListRow(row);
  // The text is converted from UTF-8 before it is cut to the field width, so the cut cannot split
  // a multi-byte character.
  PutBytes(row, list_row::kText, list_row::kTextWidth, qv::sys::FromUtf8(ProblemText(problem)));
  PutBytes(row, list_row::kFileName, 90, file_name.substr(0, 90));
}

DocumentProblem ReadDocumentFields(std::string_view bytes, FiscalDocumentData* data) {
  StartValues(data);
  FieldRules rules(data);
  const DocumentProblem problem = ProblemOf(fx::ReadFiscalXml(bytes, Kinds(), rules));
  if (problem != DocumentProblem::kNone) {
    StartValues(data);
    return problem;
  }
  // Done after the parse, when identifier and kind are final.
  PutBytes(data->issuer.data(), pr::kDisplay, 18, FormatCnpjCpf(data->issuer_id, data->issuer_kind));
  PutBytes(data->issuer.data(), pr::kDigits, 14, data->issuer_id);
  return problem;
}

// Needs 14 characters. For kind '2' the first three are skipped: "00011122233344" gives "
// 111.222.333-44".
std::string FormatCnpjCpf(std::string_view d, char kind) {
  const std::string s(d);
  if (kind == '2') {
    return "    " + s.substr(3, 3) + "." + s.substr(6, 3) + "." + s.substr(9, 3) + "-" + s.substr(12, 2);
  }
  return s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) + "-" +
         s.substr(12, 2);
}

void AppendAddressNumber(char* a, std::string_view number) {
  int l1 = 30;
  // Stops at 28 so that a[i + 1] stays within the 30 bytes. With no pair found l1 stays 30, and
  // the address is left unchanged.
  for (int i = 0; i < 29; ++i) {
    if (a[i] == ' ' && a[i + 1] == ' ') { l1 = i; break; }
  }
  int p = l1 + 1;  // positions from 1
  if (p > 30) return;
  a[p - 1] = ' ';
  ++p;
  const std::string_view head = number.substr(0, std::min<std::size_t>(number.size(), 100));
  int l2 = static_cast<int>(head.size());
  for (int i = 0; i + 1 < static_cast<int>(head.size()) && i < 99; ++i) {
    if (head[i] == ' ' && head[i + 1] == ' ') { l2 = i; break; }
  }
  // For a street of five characters p is now 7, which leaves 31 - 7 = 24 places, positions 7 to
  // 30.
  const int n = std::min(l2, 31 - p);
  if (n > 0) std::memcpy(a + p - 1, head.data(), n);
}

}  // namespace qvmap05
