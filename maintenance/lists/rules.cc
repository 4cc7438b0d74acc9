/*
 * Turns item, service, posting and vehicle records into the fixed-column lines of the printed
 * lists and of the schedule and fleet exports, and computes figures shown in them. Numbers travel
 * as scaled integers, so a calculation must yield the number of decimals that the line function
 * then edits. Detail and totals lines are assembled in a Line, which begins as blanks and takes
 * pieces at set columns. Captions, columns and separators are matched by hand between header and
 * line functions, so a column moved in one must move in the other. Nothing is kept between calls.
 */
#include "maintenance/lists/rules.h"

#include <cstring>
#include <utility>

#include "common/edited_numbers/edited_number.h"
#include "common/listing/listing_rules.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/text.h"

namespace qvman15 {

namespace {

namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
namespace po = qv::records::posting;
namespace sv = qv::records::service;
namespace ht = qv::records::hour_type;
using qv::edit::EditDigits;
using qv::edit::EditNumber;
using qv::listing::KeepLast;
using qv::sys::ReadDigits;

// The turnover, service and movement headers borrow the first 21 bytes, "CODIGO" and its blanks,
// so the code column must stay 21 wide here.
constexpr char kProductHeader[] =
    "CODIGO                         EAN DESCRICAO                                               "
    "ESTOQUE        CUSTO        MEDIO ";
constexpr char kTurnoverTail[] =
    "DESCRICAO                                               ESTOQUE     ENTRADAS       SAIDAS  "
    "       GIRO  DIAS";
constexpr char kServiceTail[] = "                          COD.HORA   HORAS PADRAO        VALOR TIPO";
// The service movement header reuses the last 21 bytes, the captions "VALOR" and "VEICULO" with
// their leading blanks; a change to this end must adjust that count.
constexpr char kMovementTail[] =
    "                          DATA         QUANTIDADE        VALOR VEICULO";
constexpr char kServiceMovementTail[] = "                    DATA   QUANTIDADE";
constexpr char kDatedHeader[] =
    "DESCRICAO                            DATA VEICULO                                  OBSERVACAO";

// A line of `width` blanks with pieces placed at their columns.
class Line {
 public:
  explicit Line(int width) : s_(width, ' ') {}
  Line& Put(int column, std::string_view bytes) {
    // A piece that starts past the end is dropped and one that runs over it is cut. As many bytes
    // are replaced as are put in, so the line keeps its width and later columns do not shift. The
    // column must not be negative.
    if (column < static_cast<int>(s_.size())) {
      s_.replace(column, std::min(bytes.size(), s_.size() - column),
                 bytes.substr(0, s_.size() - column));
    }
    return *this;
  }
  Line& Put(int column, const char* record, int offset, int width) {
    return Put(column, std::string_view(record + offset, width));
  }
  // The line, handed over: each line is built once and taken once.
  std::string str() { return std::move(s_); }

 private:
  std::string s_;
};

// For quantities and money alike: both carry four implied decimals, so 25000 stands for 2.5.
std::string Qty(const Wide& v) { return EditNumber(v, 4, qv::edit::kQuantityMask); }

// Takes eight characters with the day already first, so "05032024" gives "05/03/2024"; dates held
// as YYYYMMDD go through EditDateSlashes instead.
std::string DateSlashesDdmmyyyy(std::string_view d) {
  return std::string(d.substr(0, 2)) + "/" + std::string(d.substr(2, 2)) + "/" +
         std::string(d.substr(4, 4));
}

std::string Padded(std::string_view utf8, std::size_t width) {
  // Converted before it is padded: an accented letter takes two bytes in UTF-8 but one in
  // Windows-1252, and the width must count the latter. Longer text is cut to the width.
  std::string s = qv::sys::FromUtf8(utf8);
  s.resize(width, ' ');
  return s;
}

}  // namespace

// A kind flag shuts items out only when it is "0". A kind that sorts below "0", such as a blank,
// is held back by neither flag and depends on the code alone. A code that is not blank must be 20
// bytes long, as all 20 are compared.
bool ItemSelected(const char* item, const ItemSelection& sel) {
  const char kind = item[it::kFuelKind.offset];
  if (kind > '0' && sel.kind_above_zero == '0') return false;
  if (kind == '0' && sel.kind_zero == '0') return false;
  if (sel.code.find_first_not_of(' ') != std::string_view::npos &&
      std::memcmp(sel.code.data(), item, 20) != 0) {
    return false;
  }
  return true;
}

// Ten digits a garage, and the sum keeps its last ten: 64 bits hold it.
Wide GarageSum(const char* item, const char* flags, int field) {
  // The remainder is taken at every step, so the sum stays under twice this limit before each cut.
  // Only a flag of exactly "1" counts a garage.
  constexpr std::int64_t kTenDigits = 10000000000LL;
  std::int64_t sum = 0;
  for (int g = 1; g <= 6; ++g) {
    if (flags[g - 1] != '1') continue;
    sum = (sum + qv::sys::ReadSmallDigits(item + qv::records::ItemGarageField(g, field), 10)) %
          kTenDigits;
  }
  return sum;
}

Wide PostingValue(const Wide& quantity, const Wide& unit_value) {
  // The product has eight decimals and the division takes four away: 2.5000 x 3.2000 is 25000 x
  // 32000 = 800000000, then 80000, or 8.0000.
  return KeepLast(quantity * unit_value / 10000, 13);
}

std::string ProductHeader() { return kProductHeader; }

std::string ProductLine(const char* item, const Wide& stock) {
  return Line(132)
      .Put(0, item, 0, 20)
      .Put(21, EditDigits(item + it::kEan.offset, 13, 0, qv::edit::kEanMask))
      .Put(35, item, it::kDescription.offset, 50)
      .Put(86, Qty(stock))
      .Put(99, EditDigits(item + it::kLastEntryPrice.offset, 10, 4, qv::edit::kQuantityMask))
      .Put(112, EditDigits(item + it::kAverageCost.offset, 10, 4, qv::edit::kQuantityMask))
      .str();
}

std::string TurnoverHeader() { return std::string(kProductHeader, 21) + kTurnoverTail; }

std::int64_t StockCoverDays(const Wide& stock, const Wide& average) {
  // Also keeps the division below from a zero divisor.
  if (average.zero()) return 0;
  // stock has 4 decimals, the average 6: whole days.
  std::int64_t days = 0;
  // The factor 100 brings the stock to the average's six decimals: a stock of 50 (500000) at 1.5 a
  // day (1500000) gives 50000000 / 1500000 = 33 days. A cover of 12345 days comes out as 2345.
  KeepLast(stock * 100 / average, 4).ToInt64(&days);
  return days;
}

std::string TurnoverLine(const char* item, const TurnoverFigures& f) {
  return Line(132)
      .Put(0, item, 0, 20)
      .Put(21, item, it::kDescription.offset, 50)
      .Put(72, Qty(f.stock))
      .Put(85, Qty(f.entries))
      .Put(98, Qty(f.exits))
      .Put(111, EditNumber(f.daily_average, 6, qv::edit::kDailyAverageMask))
      .Put(125, EditNumber(f.days % 10000, 0, qv::edit::kDayFigureMask))
      .str();
}

std::string ServiceHeader() {
  return std::string(kProductHeader, 21) + Padded("DESCRICAO", 25) + kServiceTail;
}

std::string ServiceLine(const char* service, const char* hour_type) {
  const Wide hours = ReadDigits(service + sv::kStandardHours, sv::kStandardHoursWidth);
  Wide value = 0;
  std::string description = Padded("SEM CADASTRO ", 30);
  if (hour_type != nullptr) {
    // Two decimals times two decimals give the four that Qty edits, so no division is needed: a
    // rate of 4000 and 150 hundredths of an hour make 600000, or 60.0000.
    value = KeepLast(ReadDigits(hour_type + ht::kRate, ht::kRateWidth) * hours, 13);
    description.assign(hour_type + ht::kDescription, ht::kDescriptionWidth);
  }
  return Line(132)
      .Put(0, service, sv::kCode, 20)
      .Put(21, service, sv::kDescription, 50)
      .Put(77, EditDigits(service + sv::kHourType, 3, 0, qv::edit::kHourTypeMask))
      .Put(92, EditNumber(hours, 2, qv::edit::kStandardHoursMask))
      .Put(99, Qty(value))
      .Put(112, std::string_view(description).substr(0, 20))
      .str();
}

std::string MovementHeader(bool services) {
  std::string head = std::string(kProductHeader, 21) + Padded("DESCRICAO", 25);
  if (!services) return head + kMovementTail;
  const std::string_view tail(kMovementTail);
  return head + kServiceMovementTail + std::string(tail.substr(tail.size() - 21));
}

// `services` decides which layout `master` is read with, so it must agree with the record passed.
std::string MovementLine(bool services, const char* master, const char* posting,
                         const char* vehicle, const Wide& value) {
  Line line(132);
  const Wide quantity = ReadDigits(posting + po::kQuantity.offset, 10);
  const std::string date =
      qv::edit::EditDateSlashes(std::string_view(posting + po::kDate.offset, 8));
  line.Put(0, master, 0, 20);
  if (!services) {
    line.Put(21, master, it::kDescription.offset, 50)
        .Put(72, date)
        .Put(83, Qty(quantity))
        .Put(96, Qty(value))
        .Put(109, posting, po::kPlate.offset, 9)
        .Put(119, vehicle, vh::kFleetNumber.offset, 9)
        .Put(129, vehicle, vh::kDescription.offset, 3);
  } else {
    // The description is cut to 38 instead of 50, which moves the columns from the date to the
    // fleet number 12 to the left and leaves 15 for the vehicle's description; both layouts end
    // exactly at column 132.
    line.Put(21, master, sv::kDescription, 38)
        .Put(60, date)
        .Put(71, Qty(quantity))
        .Put(84, Qty(value))
        .Put(97, posting, po::kPlate.offset, 9)
        .Put(107, vehicle, vh::kFleetNumber.offset, 9)
        .Put(117, vehicle, vh::kDescription.offset, 15);
  }
  return line.str();
}

// The columns repeat those of the quantity and the value in MovementLine, so that the totals stand
// under them.
std::string MovementTotals(bool services, const Wide& quantity, const Wide& value) {
  return Line(132)
      .Put(services ? 71 : 83, Qty(quantity))
      .Put(services ? 84 : 96, Qty(value))
      .str();
}

std::string DatedHeader() { return kDatedHeader; }

std::string DatedLine(std::string_view description, std::string_view ddmmyyyy,
                      const char* vehicle, std::string_view observation) {
  return Line(132)
      .Put(0, description.substr(0, 30))
      .Put(31, DateSlashesDdmmyyyy(ddmmyyyy))
      .Put(42, vehicle, vh::kPlate.offset, 9)
      .Put(52, vehicle, vh::kFleetNumber.offset, 9)
      .Put(62, vehicle, vh::kDescription.offset, 20)
      .Put(83, observation.substr(0, 30))
      .str();
}

char PlateFinalDigit(std::string_view plate) {
  // Counts one above the index, since an unsigned index could not fall below zero to end the loop.
  // "ABC1D23" padded with blanks gives "3".
  for (std::size_t i = plate.size(); i > 0; --i) {
    if (plate[i - 1] >= '0' && plate[i - 1] <= '9') return plate[i - 1];
  }
  // The zero byte, which differs from the digit "0" that a plate may end in.
  return 0;
}

bool InDatedPeriod(std::string_view ddmmyyyy, std::string_view start, std::string_view end) {
  // With the year first, comparing text compares dates: "31012024" becomes "20240131" and sorts
  // before "20240205". Both bounds belong to the period.
  const std::string date = qv::listing::KeyDate(ddmmyyyy);
  if (date < start) return false;
  return end == "00000000" || date <= end;
}

std::string ScheduleHeader() {
  return "CODIGO;OPERACAO;VEICULO;PREFIXO;DESCRICAO;FUNCI;INICIO;FINAL;HORAS DIA;CLIENTE;"
         "ENDERECO;CIDADE;TELEFONE";
}

// "085" gives " 8,5" and "120" gives "12,0"; the argument must have at least three characters.
std::string EditHours(std::string_view abc) {
  std::string out(4, ' ');
  out[0] = abc[0] == '0' ? ' ' : abc[0];
  out[1] = abc[1];
  out[2] = ',';
  out[3] = abc[2];
  return out;
}

std::string ScheduleLine(const char* vehicle, const ScheduleParts& p) {
  // The free-length parts are cut to their column widths, as a longer one would run into its
  // neighbour's columns.
  Line line(300);
  line.Put(0, p.code.substr(0, 6))
      .Put(7, p.account.substr(0, 30))
      .Put(38, vehicle, vh::kPlate.offset, 9)
      .Put(48, vehicle, vh::kFleetNumber.offset, 9)
      .Put(58, vehicle, vh::kDescription.offset, 20)
      .Put(79, p.note.substr(0, 20))
      .Put(100, qv::edit::EditDateSlashes(p.start))
      .Put(111, qv::edit::EditDateSlashes(p.end))
      .Put(122, EditHours(p.hours))
      .Put(127, p.name.substr(0, 40))
      .Put(168, p.address.substr(0, 30))
      .Put(199, p.city.substr(0, 30))
      .Put(230, p.telephone.substr(0, 15));
  // Each separator fills the one column left between two fields: the code takes 0 to 5, the ";" 6,
  // the account 7 to 36.
  for (int at : {6, 37, 47, 57, 78, 99, 110, 121, 126, 167, 198, 229}) line.Put(at, ";");
  return line.str();
}

FuelFigures ComputeFuelFigures(const std::vector<FuelWork>& postings, std::string_view from) {
  FuelFigures f;
  // Shared by both loops: the second goes on at the first posting of the period. This relies on
  // the postings being in date order.
  std::size_t i = 0;
  // The baseline: the last fuel posting before the period.
  if (from != "00000000") {
    // Each earlier posting replaces the one before it, so the last one remains. Only its reading
    // and date are used; its litres belong to no distance of the period.
    for (; i < postings.size() && postings[i].date < from; ++i) {
      f.previous = postings[i].reading;
      f.first = postings[i].date;
    }
  }
  for (; i < postings.size(); ++i) {
    const FuelWork& w = postings[i];
    // Without a baseline, this posting becomes it: its reading starts the distance, and its
    // quantity is not added to the litres. A lone posting therefore yields no distance and no
    // consumption.
    if (f.previous.zero()) {
      f.previous = w.reading;
      f.first = w.date;
      continue;
    }
    f.distance = KeepLast((f.distance + w.reading - f.previous).abs(), 8);
    // Replaced only after the distance has used the older reading. From 10000 to 14000 with 500000
    // of fuel, the distance is 4000 (400.0) and the consumption 4000 x 1000000 / 500000 = 8000, or
    // 8.000 a litre.
    f.previous = w.reading;
    f.litres = KeepLast(f.litres + w.quantity, 10);
    f.last = w.date;
  }
  // distance (1 decimal) / litres (4 decimals), to 3 decimals, 3 integer digits.
  if (!f.litres.zero()) f.per_litre = KeepLast(f.distance * 1000000 / f.litres, 6);
  // A date never set gives no day count (a zero day number would count the
  // days since 1601).
  const std::int64_t first = qv::sys::DayNumber(f.first);
  const std::int64_t last = qv::sys::DayNumber(f.last);
  const std::int64_t span = first == 0 || last == 0 ? 0 : last - first;
  // Stays 0 when both dates are the same, and the test below then skips the division. Over 10
  // days, a distance of 4000 gives 400, or 40.0 a day.
  f.days = (span < 0 ? -span : span) % 10000;
  if (f.days > 0) f.per_day = KeepLast(f.distance / Wide(f.days), 8);
  return f;
}

std::string FleetFuelHeader() {
  return qv::sys::FromUtf8(
      "PLACA;PREFIXO;DESCRIÇÃO;MARCA;MODELO;MECÂNICA;FAB/MODELO;EMPRESA;CIDADE;TIPO VEÍCULO;"
      "COMBUSTÍVEL;GARAGEM;KM|H/L;KM|H/DIA;KM/H PERÍODO");
}

std::string FuelName(const char* v) {
  struct Fuel {
    int offset;
    const char* name;
  };
  // The order is the precedence: the first flag set to "1" names the fuel, so a vehicle with both
  // 534 and 533 set is shown as "DIESEL S10". With none of the six set, the name is "ELÉTRICO".
  static constexpr Fuel kOrder[] = {{534, "DIESEL S10"}, {533, "DIESEL S500"}, {535, "GASOLINA"},
                                    {536, "ÁLCOOL"},     {539, "GAS GLP"},     {538, "HIDROGÊNIO"}};
  for (const Fuel& fuel : kOrder) {
    if (v[fuel.offset] == '1') return Padded(fuel.name, 12);
  }
  return Padded("ELÉTRICO", 12);
}

std::string TypeName(char type) {
  switch (type) {
    case '1': return Padded("PASSAGEIROS", 12);
    case '2': return Padded("CARGA", 12);
    case '3': return Padded("UTILITÁRIO", 12);
    case '4': return Padded("IMPLEMENTO", 12);
    // Any code other than "1" to "4", a blank included, ends here.
    default: return Padded("PASSEIO", 12);
  }
}

std::string FleetFuelLine(const char* v, const FuelFigures& f) {
  Line line(500);
  line.Put(0, v, vh::kPlate.offset, 9)
      .Put(10, v, vh::kFleetNumber.offset, 9)
      .Put(20, v, vh::kDescription.offset, 20)
      .Put(41, v, vh::kMakeText.offset, 30)
      .Put(72, v, vh::kModelText.offset, 30)
      .Put(103, v, vh::kMechanicsText.offset, 30)
      .Put(134, std::string(v + vh::kManufactureYear.offset, 4) + "/" +
                    std::string(v + vh::kModelYear.offset, 4))
      .Put(144, v, vh::kCompany.offset, 30)
      .Put(175, v, vh::kCity.offset, 40)
      .Put(216, TypeName(v[vh::kVehicleType.offset]))
      .Put(229, FuelName(v))
      .Put(242, v, vh::kGarage.offset, 1)
      .Put(244, EditNumber(f.per_litre, 3, qv::edit::kDistancePerLitreMask))
      .Put(250, EditNumber(f.per_day, 1, qv::edit::kDistancePerDayMask))
      .Put(259, EditNumber(f.distance, 1, qv::edit::kPeriodDistanceMask));
  // Put last, so that an edited figure reaching into a separator's column cannot hide it. The 14
  // separators divide the 15 fields named in FleetFuelHeader.
  for (int at : {9, 19, 40, 71, 102, 133, 143, 174, 215, 228, 241, 243, 249, 258}) line.Put(at, ";");
  return line.str();
}

}  // namespace qvman15
