/*
 * Decides which postings belong in the listing, reshapes them into work records, and turns the
 * item, those records and the running sums into fixed-width print lines. The listing prints the
 * ItemCard lines first, then puts the postings it reads through SelectPosting and, when taken,
 * MakeWorkRecord. On reading the work file back, each record feeds AddReadings, AddToTotals and
 * DetailLine, and TotalsLine closes the listing. No file is touched and no state is kept here: the
 * sums live in the Totals and ReadingsRun that the caller passes in.
 */
#include "maintenance/item_history/rules.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/listing/listing_rules.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "maintenance/item_history/work_record.h"

namespace qvman14 {

namespace it = qv::records::item;
namespace po = qv::records::posting;
using qv::edit::EditNumber;
using qv::sys::ReadDigits;

namespace {

using qv::listing::KeepLast;

// Overwrites in place, so the line keeps its width only while the bytes end inside it; longer text
// would lengthen the line.
void Put(std::string& line, int column, std::string_view bytes) {
  line.replace(column, bytes.size(), bytes);
}

// A view into the record, not a copy: it must be used before the record buffer is filled again.
std::string_view Field(const char* rec, int offset, int width) {
  return {rec + offset, static_cast<std::size_t>(width)};
}

constexpr char kReadingMask[] = "ZZZZ.ZZ9,9";
constexpr char kQuantityMask[] = "ZZZ.ZZ9,9999";
constexpr char kAmountMask[] = "ZZZ.ZZ9,99";

}  // namespace

// Days the total stock lasts at the summed daily issue of all garages. A stock of 120,0000
// (1200000) against rates of 1,500000 (1500000) gives 1200000 * 100 / 1500000 = 80.
Wide ExpectedDuration(const char* item) {
  Wide rates;
  for (int g = 1; g <= it::kGarageCount; ++g) {
    rates += ReadDigits(item + qv::records::ItemGarageField(g, it::kDailyIssueAverage), 10);
  }
  rates = KeepLast(rates, 10);
  const Wide stock = ReadDigits(item + it::kTotalStock.offset, 10);
  // Tested after the sum is cut to 10 digits, so the divisor below cannot be zero.
  if (rates.zero() || stock.zero()) return 0;
  // stock has 4 decimals, the rates 6: x 100 gives whole days.
  return KeepLast(stock * 100 / rates, 6);
}

// Both operands carry 4 decimals and their product 8, so dividing by 10000 restores 4: 125000
// (12,5000) by 20000 (2,0000) gives 250000 (25,0000).
Wide CorrectedValue(const Wide& reference, const Wide& factor) {
  return KeepLast(reference * factor / 10000, 10);
}

std::vector<CardLine> ItemCard(const char* item, const Wide& factor) {
  std::vector<CardLine> lines;
  std::string l;
  l.append("Codigo: ").append(Field(item, it::kItemCode.offset, 20));
  l.append(" - DESCRICAO: ").append(Field(item, it::kDescription.offset, 50));
  lines.push_back({l, 2});

  l.assign("EAN: ").append(EditNumber(ReadDigits(item + it::kEan.offset, 13), 0, "ZZZZZZZZZZZZ9"));
  l.append(" - GRUPO SIMILAR: ").append(Field(item, it::kSimilarCode.offset, 10));
  l.append(" - ESTOQUE TOTAL: ")
      .append(EditNumber(ReadDigits(item + it::kTotalStock.offset, 10), 4, kQuantityMask));
  l.append(" - ULT.ENTRADA: ")
      .append(qv::edit::EditDateSlashes(Field(item, it::kLastEntryDate.offset, 8)));
  l.append(" - DURACAO PREVISTA: ").append(EditNumber(ExpectedDuration(item), 0, "ZZZ.ZZ9"));
  lines.push_back({l, 2});

  // Values of 4 decimals shown with their first two (the others cut).
  auto amount = [](const Wide& v) { return EditNumber(v, 4, kAmountMask); };
  l.assign("ULT.CUSTO: ").append(amount(ReadDigits(item + it::kLastEntryPrice.offset, 10)));
  l.append(" - VALOR MEDIO: ").append(amount(ReadDigits(item + it::kAverageCost.offset, 10)));
  l.append(" - ULT.CUSTO CORRIGIDO: ")
      .append(amount(CorrectedValue(ReadDigits(item + it::kIndexedLastEntryPrice.offset, 10),
                                    factor)));
  l.append(" - VALOR MEDIO CORRIGIDO: ")
      .append(amount(CorrectedValue(ReadDigits(item + it::kIndexedAverageCost.offset, 10),
                                    factor)));
  lines.push_back({l, 2});

  // The newest supplier stands last in the record and first on the card.
  const char* lead[] = {"FORNECEDORES PRINCIPAIS: ", "                         ",
                        "                         "};
  for (int n = 0; n < 3; ++n) {
    // n = 0 takes slot 2 and n = 2 takes slot 0, which reverses the stored order.
    const int slot = it::kRecentSuppliers.offset + it::kSupplierSlotWidth * (2 - n);
    l.assign(lead[n]).append(Field(item, slot, it::kSupplierNameWidth));
    l.append("-FONE: ")
        .append(Field(item, slot + it::kSupplierNameWidth, it::kSupplierPhoneWidth));
    lines.push_back({l, 1});
  }
  lines.push_back({std::string(kLineWidth, '-'), 1});
  // Brings the lines to one width: short ones are filled with blanks, long ones cut.
  for (CardLine& c : lines) c.bytes.resize(kLineWidth, ' ');
  return lines;
}

// The answers rely on the key order Collect reads in. Without a plate, a date outside the period
// is only skipped, and the pass ends at another item code. With a plate, Collect starts beyond the
// start date, so no lower check is made, and the first date past the end stops the pass. An end of
// eight zeros means no upper limit.
Selection SelectPosting(const char* p, std::string_view code, std::string_view plate,
                        const Period& period) {
  const std::string_view date(p + po::kDate.offset, 8);
  const bool end = period.end != "00000000";
  if (std::string_view(p + po::kItemCode.offset, 20) != code) return Selection::kStop;
  if (plate.find_first_not_of(' ') == std::string_view::npos) {
    if ((end && date > period.end) || date < period.start) return Selection::kSkip;
  } else {
    if (std::string_view(p + po::kPlate.offset, 9) != plate) return Selection::kStop;
    if (end && date > period.end) return Selection::kStop;
  }
  // Tested last, so a posting of another type is passed over without ending the pass.
  return p[po::kType.offset] == '1' ? Selection::kTake : Selection::kSkip;
}

void MakeWorkRecord(const char* p, char similar, char* w) {
  // These four fields take 8 + 2 + 20 + 9 = 39 bytes, the length of the work file's key; with the
  // date leading, the file reads back in date order.
  std::memcpy(w + work::kDate, p + po::kDate.offset, 8);
  std::memcpy(w + work::kSequence, p + po::kDaySequence.offset, 2);
  std::memcpy(w + work::kItemCode, p + po::kItemCode.offset, 20);
  std::memcpy(w + work::kPlate, p + po::kPlate.offset, 9);
  w[work::kKind] = p[po::kMaintenanceKind.offset];
  w[work::kSimilar] = similar;
  // garage, warranty kind, the two readings, the warranty, the count, the
  // quantity and the four values stand in the posting's order from 41 on.
  std::memcpy(w + work::kGarage, p + po::kGarage.offset, work::kName - work::kGarage);
  // One 30-byte field has two sources: garage '0' brings the third-party name, any other garage
  // the free text.
  const int name = p[po::kGarage.offset] == '0' ? po::kThirdPartyName.offset : po::kFreeText.offset;
  std::memcpy(w + work::kName, p + name, 30);
}

// A posting lacking either reading adds nothing, not even to the count, so it does not pull the
// average down.
void AddReadings(ReadingsRun& run, const Wide& reading, const Wide& final_reading) {
  if (reading.zero() || final_reading.zero()) return;
  run.sum += final_reading - reading;
  run.count += 1;
}

// Runs of 500 and 300 average 400, printed with one decimal as 40,0. No counted run, or a negative
// average, gives zero.
Wide AverageRun(const ReadingsRun& run) {
  if (run.count.zero()) return 0;
  const Wide average = run.sum / run.count;
  return average.negative() ? Wide(0) : average;
}

void AddToTotals(Totals& t, const Wide& quantity, const Wide& value, const Wide& corrected) {
  t.quantity = KeepLast(t.quantity + quantity, 10);
  t.value = KeepLast(t.value + value, 11);
  t.corrected = KeepLast(t.corrected + corrected, 11);
}

std::string ColumnHeading() {
  std::string line(
      "      DATA SIMILAR              VEICULO                      KM|H INICIAL  KM| FINAL   "
      "GARANTIA GAR       QTDE      TOTAL  CORRIGIDO");
  line.resize(kLineWidth, ' ');
  return line;
}

// Columns are fixed so that a blank parts neighbouring fields: the first reading fills 63 to 72
// and the next starts at 74. ColumnHeading and TotalsLine follow the same columns, so moving one
// means moving all three.
std::string DetailLine(const char* w, std::string_view vehicle_description, const Wide& value,
                       const Wide& corrected) {
  std::string line(kLineWidth, ' ');
  Put(line, 0, qv::edit::EditDateSlashes(Field(w, work::kDate, 8)));
  // The code is printed only for postings collected through the similar group; the chosen item's
  // own code already stands on the card.
  if (w[work::kSimilar] == '1') Put(line, 11, Field(w, work::kItemCode, 20));
  Put(line, 32, Field(w, work::kPlate, 9));
  Put(line, 42, vehicle_description.substr(0, 20));
  Put(line, 63, EditNumber(ReadDigits(w + work::kReading, 8), 1, kReadingMask));
  Put(line, 74, EditNumber(ReadDigits(w + work::kFinalReading, 8), 1, kReadingMask));
  // The kind decides how these eight characters are read: '1' as day, month and year digits, '2'
  // as a reading, where 00015000 becomes 150000 and prints as 15.000,0. Any other kind leaves the
  // column blank.
  const std::string_view warranty = Field(w, work::kWarranty, 8);
  if (w[work::kWarrantyKind] == '1') {
    Put(line, 85, std::string(warranty.substr(0, 2)) + "/" + std::string(warranty.substr(2, 2)) +
                      "/" + std::string(warranty.substr(4, 4)));
  } else if (w[work::kWarrantyKind] == '2') {
    // A whole reading in the reading's picture: its decimal shows 0.
    Put(line, 85, EditNumber(ReadDigits(w + work::kWarranty, 8) * 10, 1, kReadingMask));
  }
  line[96] = w[work::kGarage];
  Put(line, 98, EditNumber(ReadDigits(w + work::kQuantity, 10), 4, kQuantityMask));
  Put(line, 111, EditNumber(value, 2, kAmountMask));
  Put(line, 122, EditNumber(corrected, 2, kAmountMask));
  return line;
}

std::string TotalsLine(const Totals& t, const ReadingsRun& run) {
  std::string line(kLineWidth, ' ');
  // The average run stands under the final readings, and the three sums under their own detail
  // columns.
  Put(line, 74, EditNumber(AverageRun(run), 1, kReadingMask));
  Put(line, 98, EditNumber(t.quantity, 4, kQuantityMask));
  Put(line, 111, EditNumber(t.value, 2, kAmountMask));
  Put(line, 122, EditNumber(t.corrected, 2, kAmountMask));
  return line;
}

}  // namespace qvman14
