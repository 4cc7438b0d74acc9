/*
 * Turns one vehicle record and its computed figures into the text of the fleet export, a header
 * line and a data line joined with semicolons. FleetLine cuts the record at fixed offsets and
 * passes each piece through a small helper that copies it, lays it out on a mask or swaps a code
 * for a word. The helpers give fixed widths, which is what keeps the whole line at a constant
 * length. Nothing is kept between calls: the caller supplies the figures and the 8 digits that
 * LastReportedKmh prepares.
 */
#include "registers/vehicles/fleet_line.h"

#include <cstring>
#include <string_view>

#include "common/edited_numbers/edited_number.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::records::VehicleField;

// Takes the full field width, trailing blanks included, so a short text still fills its column.
std::string Stored(const char* r, VehicleField f) { return std::string(r + f.offset, f.width); }

// Copied: the characters as stored, the decimal comma after `whole` of them
// (none when 0), then up to `blanked` leading "0" characters turned into
// blanks.
std::string Copied(const char* field, int width, int whole, int blanked) {
  std::string out(field, width);
  // The comma goes in before the blanking, so the loop below stops at it. With `whole` 3 and
  // `blanked` 2, "0050" becomes "005,0" and then "  5,0". Keeping `blanked` below `whole` leaves a
  // digit in front of the comma even for a zero value.
  if (whole > 0) out.insert(static_cast<std::size_t>(whole), 1, ',');
  for (int i = 0; i < blanked && out[i] == '0'; ++i) out[i] = ' ';
  return out;
}

// DD/MM/YYYY from a stored DDMMYYYY date, characters as they stand.
std::string SlashedDate(const char* r, VehicleField f) {
  const char* d = r + f.offset;
  return std::string(d, 2) + "/" + std::string(d + 2, 2) + "/" + std::string(d + 4, 4);
}

// The result is 12 characters whatever the length of the text, because the string is sized first
// and then written in place. The literals are UTF-8, so an accented letter takes two bytes in the
// source but one column in the line.
std::string Text12(std::string_view utf8) {
  std::string out(12, ' ');
  qv::sys::PutText(out.data(), out.size(), utf8);
  return out;
}

std::string TypeText(char code) {
  switch (code) {
    case '1': return Text12("PASSAGEIROS");
    case '2': return Text12("CARGA");
    case '3': return Text12("UTILITÁRIO");
    case '4': return Text12("IMPLEMENTO");
    // Any other code, a blank included, gives this text, so the column is never empty.
    default: return Text12("PASSEIO");
  }
}

// The first flag set, in this order, names the fuel; the electric flag is
// never tested, and a vehicle with none of these set is electric.
std::string FuelText(const char* r) {
  struct Fuel {
    VehicleField flag;
    const char* text;
  };
  constexpr Fuel kOrder[] = {{vf::kFuelDieselS10, "DIESEL S10"}, {vf::kFuelDieselS500, "DIESEL S500"},
                             {vf::kFuelGasoline, "GASOLINA"},    {vf::kFuelAlcohol, "ÁLCOOL"},
                             {vf::kFuelLpg, "GAS GLP"},          {vf::kFuelHydrogen, "HIDROGÊNIO"}};
  // The order of kOrder decides when several flags are set: with both gasoline and alcohol at '1'
  // the line says GASOLINA.
  for (const Fuel& f : kOrder) {
    if (r[f.flag.offset] == '1') return Text12(f.text);
  }
  return Text12("ELÉTRICO");
}

}  // namespace

// The 33 names follow the order of the fields in FleetLine; a column added, dropped or moved there
// has to change here too, and its width in kFleetLineLength.
std::string FleetHeader() {
  return qv::sys::FromUtf8(
      "PLACA;PREFIXO;DESCRIÇÃO;MARCA;MODELO;MECÂNICA;CHASSI;FAB/MODELO;PINTURA;EMPRESA;"
      "CIRETRAN;CIDADE;RENAVAN;TIPO VEÍCULO;COMBUSTÍVEL;GARAGEM;AQUISIÇÃO;ÚLT.DADOS;POTÊNCIA;"
      "CARGA;CAPACIDADE;EIXOS;KM|H/L;KM|H/DIA;R$/KM|H;R$/DIA;% DIAS INATIVOS;% PREVENTIVAS;"
      "% CORRETIVAS;ÚLT.KM|H INFORMADA;KM|H ATUAL ESTIMADA;OBS.1;OBS.2");
}

void LastReportedKmh(const char* r, char* digits8) {
  // Both numbers carry one decimal and are added before the division so that their tenths combine:
  // offset 000005 and reading 00012345 give 12350, stored as 00001235. The largest possible sum,
  // 100999998, still fits 8 digits once divided.
  const qv::sys::Wide reported = (qv::sys::ReadDigits(r + vf::kKmhOffset.offset, 6) +
                                  qv::sys::ReadDigits(r + vf::kCurrentReading.offset, 8)) /
                                 10;
  qv::sys::StoreLast(digits8, 8, reported);
}

std::string FleetLine(const char* r, const VehicleFigures& f, const char* reported8) {
  using qv::edit::EditDigits;
  // Position in this array is the column position. The second number given to EditDigits is the
  // count of decimals in the stored digits: "012345" with 2 decimals on "Z.ZZ9,99" reads "
  // 123,45".
  const std::string fields[] = {
      Stored(r, vf::kPlate),
      Stored(r, vf::kFleetNumber),
      Stored(r, vf::kDescription),
      Stored(r, vf::kMakeText),
      Stored(r, vf::kModelText),
      Stored(r, vf::kMechanicsText),
      Stored(r, vf::kChassis),
      Stored(r, vf::kManufactureYear) + "/" + Stored(r, vf::kModelYear),
      Stored(r, vf::kPaint),
      Stored(r, vf::kCompany),
      Stored(r, vf::kTrafficOffice),
      Stored(r, vf::kCity),
      EditDigits(r + vf::kRenavam.offset, vf::kRenavam.width, 0, "ZZZ.ZZZ.ZZZ.ZZ9"),
      TypeText(r[vf::kVehicleType.offset]),
      FuelText(r),
      Stored(r, vf::kGarage),
      SlashedDate(r, vf::kAcquisitionDate),
      SlashedDate(r, vf::kCurrentReadingDate),
      Copied(r + vf::kPower.offset, 4, 0, 3),
      Copied(r + vf::kLoad.offset, 4, 3, 2),
      Copied(r + vf::kCapacity.offset, 3, 0, 2),
      Copied(r + vf::kAxles.offset, 2, 0, 1),
      Copied(f.kmh_per_litre, 4, 2, 1),
      EditDigits(f.kmh_per_day, 6, 2, "Z.ZZ9,99"),
      EditDigits(f.cost_per_kmh, 6, 2, "Z.ZZ9,99"),
      EditDigits(f.cost_per_day, 8, 2, "ZZZ.ZZ9,99"),
      Copied(f.inactive_share, 6, 3, 2),
      Copied(f.preventive_share, 6, 3, 2),
      Copied(f.corrective_share, 6, 3, 2),
      // The last reported km|h is a whole number, so its tenth shows as 0.
      EditDigits(reported8, 8, 0, "Z.ZZZ.ZZ9,9"),
      EditDigits(f.estimated_kmh, 8, 0, "Z.ZZZ.ZZ9,9"),
      Stored(r, vf::kObservation1Code),
      Stored(r, vf::kObservation2Code),
  };
  std::string line;
  for (const std::string& f : fields) {
    // The plate comes first and has a fixed width, so `line` is empty only before the first field
    // and each later field gets its separator.
    if (!line.empty()) line += ';';
    line += f;
  }
  return line;
}

}  // namespace qvman01
