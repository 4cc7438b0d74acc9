/*
 * Works out which maintenance routines are due and how much fuel a fleet burns, then lays the
 * results out as print lines and semicolon-separated rows. Digits reads a character field into an
 * exact integer and Store writes one back cut to the field's width, so the powers of ten in
 * between carry the decimals. A projected reading passes through MarginReading into
 * EvaluateRoutine, whose result fills ServiceLine; PartLine builds the matching part lines, and
 * DetailLine and AddToGarage read both layouts by the same offsets. On the fuel side
 * VehicleDayFigures feeds AccumulateVehicle, and FuelDayLine prints that day record while carrying
 * stock and totals into the next call, so days must come in order.
 */
#include "maintenance/forecast/rules.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/item_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/dates.h"
#include "platform/sys/text.h"

namespace qvman13 {

namespace vh = qv::records::vehicle;
namespace rt = qv::records::routine;
namespace it = qv::records::item;
using qv::edit::EditNumber;
using qv::sys::ReadDigits;

namespace {

constexpr char kQuantity[] = "ZZZ.ZZ9,9999";
constexpr char kValue[] = "ZZZ.ZZ9,99";
constexpr char kKmh[] = "ZZZZ.ZZ9,9";
constexpr char kDays[] = "ZZ9";
constexpr char kPerLitre[] = "ZZ9,99";
// The stock's floating minus: "-" just before the first digit shown.
constexpr char kStock[] = "-ZZZ.ZZ9,9999";

Wide Pow10(int n) { return Wide::Pow10(n); }
Wide Abs(const Wide& v) { return v.negative() ? -v : v; }
// The last n digits of |v|, as an n-digit field keeps them.
Wide Last(const Wide& v, int n) { return Abs(v) % Pow10(n); }
Wide Digits(const char* p, int n) { return ReadDigits(p, n); }

// Digits above the field's width are dropped without notice, so callers scale the value to the
// field's decimals first.
void Store(char* field, int width, const Wide& v) { qv::sys::StoreLast(field, width, v); }

// Overwrites as many bytes as it puts, so a 132-column line keeps its length. Text running past
// the end makes the string longer instead of being cut.
void Put(std::string& line, int column, std::string_view bytes) {
  line.replace(column, bytes.size(), bytes);
}
// Put of an edited number, edited in place when the line holds it.
void PutEdited(std::string& line, int column, const Wide& value, int decimals,
               std::string_view mask) {
  // EditNumberTo writes straight into the buffer, so a mask that would pass the end of the line
  // goes through Put, which can grow the string.
  if (static_cast<std::size_t>(column) + mask.size() > line.size()) {
    return Put(line, column, EditNumber(value, decimals, mask));
  }
  qv::edit::EditNumberTo(value, decimals, mask, line.data() + column);
}
std::string Blank() { return std::string(132, ' '); }

}  // namespace

bool AllDigits(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

void CleanVehicle(char* v) {
  struct Field {
    int offset, width;
  };
  constexpr Field kFields[] = {{vh::kForecast522.offset, 5}, {vh::kForecast527.offset, 6},
                               {533, 1}, {534, 1}, {535, 1}, {536, 1}, {537, 1}, {538, 1},
                               {539, 1}, {vh::kKmhOffset.offset, 6}};
  for (const Field& f : kFields) {
    // One bad character clears the whole field: "12 45" becomes "00000", not 12045. A cleaned 522
    // and 527 then pass the digit test in VehicleDayFigures, so with stored set their zeros count
    // as stored figures.
    if (!AllDigits(v + f.offset, f.width)) std::memset(v + f.offset, '0', f.width);
  }
}

// "31122024" gives "20241231". In this form dates sort correctly as plain text, which the
// comparisons below rely on.
std::string AmdOf(const char* d) {
  return qv::sys::YyyymmddOfDdmmyyyy(std::string_view(d, 8));
}

// The result carries no direction. A caller that cares which date comes first compares the texts
// itself, as EvaluateRoutine does before it counts days.
long long DaysBetween(std::string_view a, std::string_view b) {
  const long long da = qv::sys::DayNumber(a);
  const long long db = qv::sys::DayNumber(b);
  if (da == 0 || db == 0) return 0;
  return da > db ? da - db : db - da;
}

namespace {
// T: the current reading plus the amount at 333, tenths.
Wide Reached(const char* v) {
  return Digits(v + vh::kCurrentReading.offset, 8) + Digits(v + vh::kKmhOffset.offset, 6);
}
}  // namespace

// Example in tenths: first reading 10000, T 19000, 100 days of usage with 10 idle, limit 30 days
// ahead. Active is 90 and run is 9000, so (9000 x 30 + 19000 x 90) / 90 = 22000, that is 2.200,0.
Wide ProjectVehicleReading(const char* v, std::string_view today, std::string_view limit) {
  const std::string first = AmdOf(v + vh::kInitialReadingDate.offset);
  std::string last = AmdOf(v + vh::kCurrentReadingDate.offset);
  if (qv::sys::IsAllZeros(v + vh::kCurrentReadingDate.offset, 8)) last = std::string(today);
  Wide active = DaysBetween(last, first);
  const Wide idle = Digits(v + vh::kInactiveDays.offset, 4);
  // Idle days equal to or above the period are ignored, so the subtraction cannot bring the
  // divisor to zero or below.
  if (active > idle) active -= idle;
  const Wide t = Reached(v);
  // Zero here means a missing or invalid date, or two equal dates; returning T also keeps the
  // division below from dividing by zero.
  if (active == 0) return t;
  const Wide horizon = DaysBetween(limit, today);
  const Wide run = t - Digits(v + vh::kInitialReading.offset, 8);
  // Everything is multiplied before the single division, so truncation happens once. Run is
  // negative when T lies below the first reading, hence the Abs.
  return Abs((run * horizon + t * active) / active);
}

// The reading is tested first, so a vehicle with both conditions gets 1. Two zero dates are also
// equal and give 2.
int MissingUsage(const char* v) {
  if (Reached(v) == Digits(v + vh::kInitialReading.offset, 8)) return 1;
  if (std::memcmp(v + vh::kInitialReadingDate.offset, v + vh::kCurrentReadingDate.offset, 8) == 0)
    return 2;
  return 0;
}

bool RoutineApplies(const char* r, const char* v) {
  // Unsigned, so that a byte above 127 compares as greater than '3' and not as a negative number.
  const unsigned char kind = static_cast<unsigned char>(r[rt::kTableType]);
  if (kind > '3') return true;
  int code_offset;
  switch (kind) {
    case '1': code_offset = vh::kMechanicsCode.offset; break;
    case '2': code_offset = vh::kMakeCode.offset; break;
    case '3': code_offset = vh::kModelCode.offset; break;
    // Reached by kinds below '1', such as a blank or '0'.
    default: return false;
  }
  for (int i = 0; i < rt::kCodeCount; ++i) {
    if (std::memcmp(r + rt::kCodes + rt::kCodeWidth * i, v + code_offset, rt::kCodeWidth) == 0)
      return true;
  }
  return false;
}

// 120005 with 10 per cent is 120005 x 110 / 100 = 132005, the half tenth dropped. A result of nine
// digits loses its highest one.
Wide MarginReading(const Wide& forecast, const Wide& percent) {
  return Last(forecast * (Wide(100) + percent) / 100, 8);
}

// Counts days and km|h from the last service posting, or from the vehicle's first usage where the
// posting gives none, and compares each count with the routine's interval. The margin already
// includes the percentage; the limit is the plain forecast date.
DueRoutine EvaluateRoutine(const char* r, const char* v, const RoutineBase& base,
                           const Wide& margin, std::string_view limit) {
  DueRoutine out;
  // Whole km|h in the register; tenths here.
  const Wide usage = Digits(r + rt::kReadingInterval, rt::kIntervalWidth) * 10;
  const Wide day_interval = Digits(r + rt::kDayInterval, rt::kIntervalWidth);
  const bool posting = base.posting_date != "00000000";
  const char* first_date = v + vh::kInitialReadingDate.offset;
  const Wide first_reading = Digits(v + vh::kInitialReading.offset, 8);
  // A day-only routine without any base date, a usage-only one without any
  // base reading: nothing to count from.
  if (!posting && qv::sys::IsAllZeros(first_date, 8) && day_interval != 0 && usage == 0)
    return out;
  if (base.posting_kmh == 0 && first_reading == 0 && day_interval == 0 && usage != 0) return out;
  const std::string base_date = posting ? base.posting_date : AmdOf(first_date);
  // Date and reading fall back separately: a posting with reading 0 still supplies its date, while
  // the km|h count starts at the vehicle's first reading.
  const Wide base_kmh = base.posting_kmh == 0 ? first_reading : base.posting_kmh;
  // A base beyond the margin counts as no distance, not as a negative one.
  const Wide since = base_kmh > margin ? Wide(0) : margin - base_kmh;
  const bool no_base_date = qv::sys::DayNumber(base_date) == 0;
  Wide days = 0;
  // A limit on or before the base date leaves 0 days; without this test the unsigned day
  // difference would count backwards time as elapsed.
  if (base_date < limit) days = DaysBetween(limit, base_date);
  const bool both = day_interval != 0 && usage != 0;
  // Only a routine with both intervals can be ruled out here, and only when both fall short. With
  // 180 days and 10.000 km|h, 100 days and 5.000 km|h is not due, while 200 days and 5.000 km|h
  // is.
  if (!(no_base_date && both) && days < day_interval && day_interval != 0 && since < usage &&
      usage != 0)
    return out;
  out.due = true;
  // The columns hold the full count since the base, not the excess: 200 days against an interval
  // of 180 gives 200, and 1200 days gives 200 too, from the last three digits. A count exactly
  // equal to its interval shows 0.
  out.days = days > day_interval ? Last(days, 3) : Wide(0);
  out.kmh = since > usage ? since : Wide(0);
  return out;
}

// Equal date and sequence give false, so the posting met first stays the best one.
bool LaterPosting(std::string_view date, std::string_view sequence, std::string_view best_date,
                  std::string_view best_sequence) {
  if (date > best_date) return true;
  return date == best_date && Digits(sequence.data(), 2) > Digits(best_sequence.data(), 2);
}

void ServiceLine(char* l, const char* s, const char* hour, const DueRoutine& due) {
  namespace sv = qv::records::service;
  // Blanks first, so that bytes no field below covers are not left undefined in the line.
  std::memset(l, ' ', line::kLength);
  l[line::kType] = '1';
  std::memcpy(l + line::kCode, s + sv::kCode, sv::kCodeWidth);
  std::memcpy(l + line::kDescription, s + sv::kDescription, line::kDescriptionWidth);
  // Times 100 adds two decimals, since the quantity field has four: a stored 150 becomes 15000,
  // read later as 1,5000.
  Store(l + line::kQuantity, 10, Digits(s + sv::kStandardHours, sv::kStandardHoursWidth) * 100);
  const Wide rate =
      hour ? Digits(hour + qv::records::hour_type::kRate, qv::records::hour_type::kRateWidth) : 0;
  Store(l + line::kValue, 10, rate * 100);
  Store(l + line::kDays, 3, due.days);
  Store(l + line::kKmh, 8, due.kmh);
}

void PartLine(char* l, const char* rel, const char* item) {
  namespace si = qv::records::service_item;
  std::memset(l, ' ', line::kLength);
  l[line::kType] = '2';
  std::memcpy(l + line::kCode, rel + si::kItem, si::kItemWidth);
  std::memcpy(l + line::kDescription, item + it::kDescription.offset, line::kDescriptionWidth);
  // Quantity and cost are copied as characters, already in the line's ten-digit form, so no
  // scaling applies.
  std::memcpy(l + line::kQuantity, rel + si::kQuantity, 10);
  std::memcpy(l + line::kValue, item + it::kAverageCost.offset, 10);
  // One fill covers the 3-digit days and the 8-digit km|h, so those two fields must stay adjacent
  // with days first.
  std::memset(l + line::kDays, '0', 3 + 8);
}

// Four decimals times four give eight; dividing by 10^6 leaves two. 1,5000 at 80,0000 is 15000 x
// 800000 / 10^6 = 12000, that is 120,00.
Wide LineValue(const char* l) {
  return Last(Digits(l + line::kQuantity, 10) * Digits(l + line::kValue, 10) / 1000000, 11);
}

namespace {
// The two listings name the vehicle alike but for the fleet number's label.
std::string HeadLine(const char* v, std::string_view label) {
  std::string out = Blank();
  Put(out, 0, "PLACA: ");
  Put(out, 7, std::string_view(v, 9));
  Put(out, 16, " - VEICULO: ");
  Put(out, 28, std::string_view(v + 18, 20));
  Put(out, 48, label);
  // The fleet number follows its label, so it starts at column 60 for the single vehicle and at 57
  // for the fleet.
  Put(out, 48 + label.size(), std::string_view(v + 9, 9));
  return out;
}
}  // namespace

std::string VehicleHeadLine(const char* v) { return HeadLine(v, " - PREFIXO: "); }
std::string FleetVehicleHeadLine(const char* v) { return HeadLine(v, "PREFIXO: "); }

std::string DashLine() { return std::string(132, '-'); }

// The numeric headings end where DetailLine's numbers end: QTDE ends at column 73, as does the
// 12-character quantity placed at 62. Moving a column means changing both functions.
std::string ColumnHeading() {
  std::string out = Blank();
  Put(out, 0, "CODIGO");
  Put(out, 21, "DESCRICAO");
  Put(out, 70, "QTDE");
  Put(out, 80, "TOTAL");
  Put(out, 92, "KM|H");
  Put(out, 102, "DIAS");
  Put(out, 107, "CATEGORIA");
  return out;
}

std::string DetailLine(const char* l) {
  std::string out = Blank();
  Put(out, 0, std::string_view(l + line::kCode, line::kCodeWidth));
  Put(out, 21, std::string_view(l + line::kDescription, line::kDescriptionWidth));
  PutEdited(out, 62, Digits(l + line::kQuantity, 10), 4, kQuantity);
  PutEdited(out, 75, LineValue(l), 2, kValue);
  PutEdited(out, 86, Digits(l + line::kKmh, 8), 1, kKmh);
  PutEdited(out, 103, Digits(l + line::kDays, 3), 0, kDays);
  // Any type other than '1' prints as a part.
  Put(out, 107, l[line::kType] == '1' ? "SERVICO" : "PECA/INSUMO");
  return out;
}

std::string TotalLine(const Wide& total) {
  std::string out = Blank();
  // Column 75 is that of DetailLine's amount, so the total falls under the amounts it sums.
  PutEdited(out, 75, total, 2, kValue);
  return out;
}

std::string SectionTitle(std::string_view title) {
  std::string out = DashLine();
  // Clears room in the dashes before the title goes in, so a title shorter than 27 characters is
  // followed by blanks and then dashes.
  Put(out, 0, std::string(27, ' '));
  Put(out, 0, title);
  return out;
}

std::string SectionHeading(bool purchases) {
  std::string out = Blank();
  Put(out, 0, "CODIGO");
  Put(out, 21, "DESCRICAO");
  // Each garage label takes 13 characters with its gap, the same step SectionLine uses. The
  // purchase labels end at columns 86 and 111, where PurchaseLine's two amounts end.
  Put(out, 55, purchases
                   ? "GARAGEM 1    VALOR ULTIMA COMPRA   VALOR COMPRA CORRIGIDO"
                   : "GARAGEM 1    GARAGEM 2    GARAGEM 3    GARAGEM 4    GARAGEM 5    GARAGEM 6");
  return out;
}

std::string SectionLine(const char* t, const char* item) {
  std::string out = Blank();
  Put(out, 0, std::string_view(t, total::kItemWidth));
  Put(out, 21, std::string_view(item + it::kDescription.offset, 30));
  for (int g = 1; g <= 6; ++g) {
    // Garages 1 to 6 start at columns 52, 65, 78, 91, 104 and 117; the last number ends at 128,
    // inside the 132.
    PutEdited(out, 52 + 13 * (g - 1), Digits(t + total::Quantity(g), 10), 4, kQuantity);
  }
  return out;
}

PurchaseValues Purchase(const char* t, const char* item, const Wide& factor) {
  PurchaseValues v;
  Wide q = 0;
  for (int g = 1; g <= 6; ++g) q += Digits(t + total::Quantity(g), 10);
  // The amounts below use this cut quantity, so they agree with the quantity printed beside them.
  v.quantity = Last(q, 10);
  v.last = Last(Digits(item + it::kLastEntryPrice.offset, 10) * v.quantity / 1000000, 11);
  // Quantity, price and factor are multiplied in full before the one division, so no decimals are
  // lost between steps. The product has twelve decimals and 10^10 leaves two.
  v.corrected = Last(Digits(item + it::kIndexedLastEntryPrice.offset, 10) * factor * v.quantity /
                         Pow10(10),
                     11);
  return v;
}

std::string PurchaseLine(const char* t, const char* item, const PurchaseValues& v) {
  std::string out = Blank();
  Put(out, 0, std::string_view(t, total::kItemWidth));
  Put(out, 21, std::string_view(item + it::kDescription.offset, 30));
  PutEdited(out, 52, v.quantity, 4, kQuantity);
  PutEdited(out, 77, v.last, 2, kValue);
  PutEdited(out, 102, v.corrected, 2, kValue);
  return out;
}

std::string PurchaseTotals(const Wide& last, const Wide& corrected) {
  std::string out = Blank();
  PutEdited(out, 77, last, 2, kValue);
  PutEdited(out, 102, corrected, 2, kValue);
  return out;
}

// Each call subtracts the stock again from what the record now holds, so it must run once per
// total record, after all quantities have been added.
void Replenish(char* t, const char* item) {
  for (int g = 1; g <= 6; ++g) {
    char* f = t + total::Quantity(g);
    const Wide forecast = Digits(f, 10);
    // A negative stock raises the need: forecast 50000 with stock -20000 stores 70000.
    const Wide stock = qv::sys::ReadSigned(item + qv::records::ItemGarageField(g, it::kGarageStock), 10);
    Store(f, 10, forecast > stock ? forecast - stock : Wide(0));
  }
}

void AddToGarage(char* t, char garage, const char* l) {
  // The character becomes a field offset, so anything outside '1' to '6' must stop here or it
  // would address bytes outside the garage fields.
  if (garage < '1' || garage > '6') return;
  char* f = t + total::Quantity(garage - '0');
  Store(f, 10, Digits(f, 10) + Digits(l + line::kQuantity, 10));
}

// ---- fuel -----------------------------------------------------------------

int FuelOfVehicle(const char* v) {
  // Position in this list is the group number, and FuelDayLine prints groups in that order, so it
  // must match the columns of FuelHeaderLine. With both 533 and 534 set, 534 wins and the group is
  // 1. Flag 537 is not listed, so alone it gives 0.
  constexpr int kFlags[kFuels] = {534, 533, 535, 536, 539, 538};
  for (int k = 0; k < kFuels; ++k) {
    if (v[kFlags[k]] == '1') return k + 1;
  }
  return 0;
}

DayFigures VehicleDayFigures(const char* v, bool stored, std::string_view period_start) {
  DayFigures f;
  // Both stored fields must be digits; if either is not, neither is used and the figures come from
  // the readings.
  if (stored && AllDigits(v + 522, 5) && AllDigits(v + 527, 6)) {
    // The stored daily figure is in tenths, and per_day is in hundredths.
    f.per_day = Digits(v + 522, 5) * 10;
    f.per_litre = Digits(v + 527, 6);
    return f;
  }
  const std::string a = AmdOf(v + vh::kInitialReadingDate.offset);
  // The period's start stands in for a missing last date, where ProjectVehicleReading uses today.
  const std::string b = qv::sys::IsAllZeros(v + vh::kCurrentReadingDate.offset, 8)
                            ? std::string(period_start)
                            : AmdOf(v + vh::kCurrentReadingDate.offset);
  Wide days = DaysBetween(b, a);
  const Wide idle = Digits(v + vh::kInactiveDays.offset, 4);
  if (days > idle) days -= idle;
  const Wide run = Reached(v) - Digits(v + vh::kInitialReading.offset, 8);
  // Tenths times 10 give hundredths: 90000 over 90 days is 10000, or 100,00 per day. Last also
  // drops the sign of a negative run.
  if (days != 0) f.per_day = Last(run * 10 / days, 6);
  // Keeps a zero quantity out of the divisor; a blank field sorts below the zeros and is skipped
  // as well.
  if (std::string_view(v + vh::kFuelQuantity.offset, 8) > "00000000") {
    // With the run in tenths and the fuel in hundredths, 10000 yields thousandths: 90000 x 10000 /
    // 90000 = 10000, that is 10,000 per litre.
    f.per_litre = Last(run * 10000 / Digits(v + vh::kFuelQuantity.offset, 8), 6);
  }
  return f;
}

// The vehicle is counted even when its figures are zero, so it still weighs in the mean
// FuelDayLine computes from the count. Group k starts at 1, and a vehicle of group 0 must not be
// passed.
void AccumulateVehicle(char* d, int k, const DayFigures& f) {
  using namespace fuel_day;
  auto add = [](char* field, int width, const Wide& v) {
    Store(field, width, ReadDigits(field, width) + v);
  };
  add(d + Vehicles(k), 4, 1);
  // Each vehicle is truncated to tenths before it is added, so the sum can be below the truncated
  // sum of the full figures.
  add(d + Kmh(k), 8, f.per_day / 10);
  add(d + KmhPerLitre(k), 7, f.per_litre / 10);
  // Works from the uncut figures: 100,00 per day at 10,000 per litre is 10000 x 100000 / 10000 =
  // 100000, that is 10,0000 litres. Without a per-litre figure no litres are added.
  if (f.per_litre != 0) add(d + Litres(k), 10, f.per_day * 100000 / f.per_litre);
}

bool OperationCovers(const char* op, std::string_view day) {
  const std::string_view start(op + 15, 8);
  const std::string_view end(op + 23, 8);
  if (start > day) return false;
  // Both ends are inclusive, and an end of zeros leaves the operation open.
  return end == "00000000" || end >= day;
}

// Stock 100,0000 less 10,0000 litres with 10 per cent: (1000000 x 100 - 110 x 100000) / 100 =
// 890000, or 89,0000. The balance may fall below zero; Last drops the sign, so it is put back
// afterwards.
Wide NextStock(const Wide& stock, const Wide& litres, const Wide& percent) {
  const Wide q = (stock * 100 - (Wide(100) + percent) * litres) / 100;
  const Wide kept = Last(q, 10);
  return q.negative() ? -kept : kept;
}

std::string FuelHeaderLine() {
  // The date and four blocks of six fuels must keep the order in which FuelDayLine appends its
  // values.
  return qv::sys::FromUtf8(
      "DATA;KM|H DIESEL S10;KM|H DIESEL S500;KM|H GASOLINA;KM|H ÁLCOOL;KM|H GLP;KM|H HIDRO;"
      "KM|H/L DIESEL S10;KM|H/L DIESEL S500;KM|H/L GASOLINA;KM|H/L ALCOOL;KM|H/L GLP;"
      "KM|H/L HIDRO;LT DIESEL S10;LT DIESEL S500;LT GASOLINA;LT ALCOOL;LT GLP;LT HIDRO;"
      "REP.DIESEL S10;REP.DIESEL S500;REP.GASOLINA;REP.ALCOOL;REP.GLP;REP.HIDRO");
}

// Changes stock and totals as it formats, so calling it twice for one day would consume that day's
// litres twice.
std::string FuelDayLine(const char* d, std::array<Wide, kFuels>& stock, const Wide& percent,
                        FuelTotals& totals) {
  using namespace fuel_day;
  std::string out = qv::edit::EditDateSlashes(std::string_view(d, 8));
  for (int k = 1; k <= kFuels; ++k) {
    const Wide kmh = Digits(d + Kmh(k), 8);
    out += ";" + EditNumber(kmh, 1, kKmh);
    totals.kmh[k - 1] = Last(totals.kmh[k - 1] + kmh, 8);
  }
  for (int k = 1; k <= kFuels; ++k) {
    const Wide count = Digits(d + Vehicles(k), 4);
    // The sum is in hundredths and the mean in thousandths: 3100 over 3 vehicles is 31000 / 3 =
    // 10333. A group with no vehicles shows zero and avoids the division.
    const Wide mean = count > 0 ? Last(Digits(d + KmhPerLitre(k), 7) * 10 / count, 6) : Wide(0);
    out += ";" + EditNumber(mean, 3, kPerLitre);
  }
  for (int k = 1; k <= kFuels; ++k) out += ";" + EditNumber(Digits(d + Litres(k), 10), 4, kQuantity);
  for (int k = 1; k <= kFuels; ++k) {
    const Wide litres = Digits(d + Litres(k), 10);
    // The printed balance is the one after the day's use, and it is the opening balance of the
    // next call.
    stock[k - 1] = NextStock(stock[k - 1], litres, percent);
    out += ";" + EditNumber(stock[k - 1], 4, kStock);
    totals.litres[k - 1] = Last(totals.litres[k - 1] + litres, 10);
  }
  return out;
}

std::string FuelTotalsLine(const FuelTotals& t) {
  // Leaves the date column empty.
  std::string out = ";";
  for (int k = 0; k < kFuels; ++k) {
    out += EditNumber(t.kmh[k], 1, kKmh);
    if (k < kFuels - 1) out += ";";
  }
  // The first semicolon closes the sixth km|h column and the other six skip the per-litre means,
  // which have no total, so the litres land under the LT columns.
  out += ";;;;;;;";
  for (int k = 0; k < kFuels; ++k) {
    out += EditNumber(t.litres[k], 4, kQuantity);
    if (k < kFuels - 1) out += ";";
  }
  return out;
}

std::string Trimmed(std::string line) {
  const std::size_t end = line.find_last_not_of(' ');
  // A line of blanks alone, or an empty one, comes back empty.
  line.resize(end == std::string::npos ? 0 : end + 1);
  return line;
}

}  // namespace qvman13
