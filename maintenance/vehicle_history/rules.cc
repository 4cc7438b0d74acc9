/*
 * Chooses the postings for a vehicle's history, turns them into work records and computes and
 * formats what is printed. A posting passes the selection first and is copied to a work record;
 * later each work record is matched with its item or service, counted and made into a line. The
 * running state is held by the caller in the fuel run and the totals, so lines must be fed in date
 * order for the distances to come out right. Amounts are whole numbers with implied decimals, and
 * the decimal point appears only when a line is edited.
 */
#include "maintenance/vehicle_history/rules.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/listing/listing_rules.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/vehicle_history/work_record.h"
#include "platform/sys/text.h"

namespace qvman12 {

namespace po = qv::records::posting;
namespace vh = qv::records::vehicle;
using qv::sys::ReadDigits;

namespace {

using qv::listing::KeepLast;

// Overwrites in place, so the line keeps its width only while column plus length stays within
// kLineWidth; a longer text would lengthen it.
void Put(std::string& line, int column, std::string_view bytes) {
  line.replace(column, bytes.size(), bytes);
}

// The mask widths, 10, 12, 10 and 7, fix the columns used in DetailLine and TotalsLine; a changed
// mask means moving the fields after it.
constexpr char kReadingMask[] = "ZZZZ.ZZ9,9";
constexpr char kQuantityMask[] = "ZZZ.ZZ9,9999";
constexpr char kAmountMask[] = "ZZZ.ZZ9,99";
constexpr char kConsumptionMask[] = "ZZ9,999";

}  // namespace

// Only "1" switches a choice on; a blank counts as off.
Choices ReadChoices(const char* three) {
  return {three[0] == '1', three[1] == '1', three[2] == '1'};
}

bool FuelMode(const Choices& c) { return c.fuels && !c.parts && !c.services; }

Selection SelectPosting(const char* p, std::string_view plate, const Period& period,
                        const Choices& choices) {
  // The plate is tested first because only another plate ends the pass; the tests after it merely
  // skip. Dates are YYYYMMDD text, so comparing characters compares dates, as "20240131" is below
  // "20240201". A start of "00000000" needs no test of its own, since no date sorts below it.
  if (std::string_view(p + po::kPlate.offset, 9) != plate) return Selection::kStop;
  const std::string_view date(p + po::kDate.offset, 8);
  if (period.end != "00000000" && date > period.end) return Selection::kSkip;
  if (!FuelMode(choices) && date < period.start) return Selection::kSkip;
  const char type = p[po::kType.offset];
  // Type "1" covers fuels and parts alike and the posting does not tell them apart here, so one of
  // the two choices is enough. ItemListed settles it once the item has been read.
  if (type == '1' && !choices.fuels && !choices.parts) return Selection::kSkip;
  if (type == '2' && !choices.services) return Selection::kSkip;
  return Selection::kTake;
}

void MakeWorkRecord(const char* p, char* w) {
  std::memcpy(w + work::kDate, p + po::kDate.offset, 8);
  std::memcpy(w + work::kSequence, p + po::kDaySequence.offset, 2);
  std::memcpy(w + work::kCode, p + po::kItemCode.offset, 20);
  w[work::kKind] = p[po::kMaintenanceKind.offset];
  w[work::kType] = p[po::kType.offset];
  w[work::kGarage] = p[po::kGarage.offset];
  std::memcpy(w + work::kReading, p + po::kReading.offset, 8);
  std::memcpy(w + work::kQuantity, p + po::kQuantity.offset, 10);
  // The posting file names 80 the value charged and 90 the unit cost; the
  // listing's "unit value" is 90, its reference unit value 110.
  std::memcpy(w + work::kCost, p + po::kUnitValue.offset, 10);
  std::memcpy(w + work::kUnitValue, p + po::kUnitCost.offset, 10);
  std::memcpy(w + work::kReferenceCost, p + po::kIndexedUnitValue.offset, 10);
  std::memcpy(w + work::kReferenceUnitValue, p + po::kIndexedUnitCost.offset, 10);
  const int text = p[po::kGarage.offset] == '0' ? po::kThirdPartyName.offset : po::kFreeText.offset;
  std::memcpy(w + work::kText, p + text, work::kTextWidth);
}

// A blank fuel kind sorts below "0" and so counts as a part.
bool ItemListed(char fuel_kind, const Choices& c) {
  return fuel_kind > '0' ? c.fuels : c.parts;
}

// The first reading only sets the starting point, and its quantity is left out because no distance
// is known for it. With 1000,0 as the previous reading, 1050,0 and 40,0000 of fuel add 50,0 to the
// distance and 40,0000 to the quantity. A falling reading leaves the previous one in place, so the
// next line is still measured from the last good reading.
bool AddFuelLine(FuelRun& run, const Wide& reading, const Wide& quantity) {
  if (run.previous.zero()) {
    run.previous = reading;
    return true;
  }
  if (run.previous <= reading) {
    run.distance = KeepLast(run.distance + (reading - run.previous), 8);
    run.previous = reading;
    run.fuel_quantity = KeepLast(run.fuel_quantity + quantity, 10);
    return true;
  }
  return false;
}

Wide Consumption(const FuelRun& run) {
  // Guards the division, for instance when just one fuel line was listed.
  if (run.fuel_quantity.zero()) return 0;
  // distance has 1 decimal, the quantity 4: 10^6 gives 3 decimals.
  return KeepLast(run.distance * Wide::Pow10(6) / run.fuel_quantity, 6);
}

void AddToTotals(Totals& t, const Wide& total, const Wide& revalued, const Wide& quantity) {
  t.value = KeepLast(t.value + total, 11);
  t.revalued = KeepLast(t.revalued + revalued, 11);
  t.quantity = KeepLast(t.quantity + quantity, 10);
}

std::string VehicleLine(const char* v) {
  std::string line(kLineWidth, ' ');
  Put(line, 0, "PLACA: ");
  Put(line, 7, std::string_view(v + vh::kPlate.offset, 9));
  Put(line, 16, " - DESCRICAO: ");
  Put(line, 30, std::string_view(v + vh::kDescription.offset, 20));
  Put(line, 50, " - PREFIXO: ");
  Put(line, 62, std::string_view(v + vh::kFleetNumber.offset, 9));
  return line;
}

std::string DashLine() { return std::string(kLineWidth, '-'); }

std::string ColumnHeading() {
  std::string line(kLineWidth, ' ');
  // The titles stand over DetailLine's columns: "QTDE", "TOTAL" and "CORRIGIDO" end where their
  // numbers end, and "NOTA/TERCEIRO" starts at 87 with the text. Move both together.
  Put(line, 0,
      "      DATA DESCRICAO               KM|H EXECUTA  GAR        QTDE      TOTAL  CORRIGIDO "
      "NOTA/TERCEIRO");
  return line;
}

std::string DetailLine(const char* w, std::string_view description, bool reading_error,
                       const Wide& total, const Wide& revalued) {
  using qv::edit::EditNumber;
  std::string line(kLineWidth, ' ');
  Put(line, 0, qv::edit::EditDateSlashes(std::string_view(w + work::kDate, 8)));
  Put(line, 11, description.substr(0, 25));
  Put(line, 37, EditNumber(ReadDigits(w + work::kReading, 8), 1, kReadingMask));
  line[50] = w[work::kGarage];
  Put(line, 52, EditNumber(ReadDigits(w + work::kQuantity, 10), 4, kQuantityMask));
  Put(line, 65, EditNumber(total, 2, kAmountMask));
  Put(line, 76, EditNumber(revalued, 2, kAmountMask));
  if (reading_error) {
    std::string text(kReadingErrorText);
    text.resize(work::kTextWidth, ' ');
    Put(line, 87, text);
  } else {
    Put(line, 87, std::string_view(w + work::kText, work::kTextWidth));
  }
  return line;
}

std::string TotalsLine(const Totals& t, bool fuel_mode, const FuelRun& run) {
  using qv::edit::EditNumber;
  std::string line(kLineWidth, ' ');
  // Same columns as in DetailLine, so the totals stand under their amounts.
  Put(line, 65, EditNumber(t.value, 2, kAmountMask));
  Put(line, 76, EditNumber(t.revalued, 2, kAmountMask));
  if (fuel_mode) {
    // This sum includes the first fill and lines with a falling reading, which AddFuelLine leaves
    // out, so it can exceed the quantity the consumption is divided by.
    Put(line, 52, EditNumber(t.quantity, 4, kQuantityMask));
    Put(line, 87, "KM TOTAL:");
    Put(line, 96, EditNumber(run.distance, 1, kReadingMask));
    Put(line, 106, " CONSUMO: ");
    Put(line, 116, EditNumber(Consumption(run), 3, kConsumptionMask));
  }
  return line;
}

}  // namespace qvman12
