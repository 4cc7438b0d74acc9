// Actions "J" and "R": EDITA-KMH and EDITA-KMH-FINAL, the two km|h windows on
// the vehicle of the screen. Only the data block's record changes; an insert
// or a change stores it.
//
// Both loop between the window and its checks until the values pass. The
// checks compare the stored characters, as the windows hold them. A value
// that the record cannot hold (a reading of 10,000,000 km|h or more, an
// offset of 100,000 or more, an indexed cost of more than 15 digits) is
// refused with the message of its own check rather than stored cut short. A
// failed form call ends the routine with the record as it was.
#include <cstring>

#include "common/records/vehicle_record.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::sys::ReadDigits;
using qv::sys::Wide;

bool Zeros8(const char* field) { return std::memcmp(field, "00000000", 8) == 0; }
bool Same8(const char* a, const char* b) { return std::memcmp(a, b, 8) == 0; }

// A window reading (8 digits, whole km|h) fits the record's seven whole digits.
bool ReadingFits(const char* w) { return ReadDigits(w, 8) < Wide::Pow10(7); }

}  // namespace

void VehicleRegister::EditKmh() {
  if (!qv::common::SupervisorCheck(user())) {
    Message("Usuário não autorizado");
    return;
  }
  char* r = vehicle();
  char* initial_date = db() + kWindowInitialDate;
  char* current_date = db() + kWindowCurrentDate;
  char* initial_reading = db() + kWindowInitialReading;
  char* current_reading = db() + kWindowCurrentReading;
  char* fuel = db() + kWindowFuel;
  char* cost = db() + kWindowCost;
  for (;;) {
    std::memcpy(initial_date, r + vf::kInitialReadingDate.offset, 8);
    std::memcpy(current_date, r + vf::kCurrentReadingDate.offset, 8);
    initial_reading[0] = '0';
    std::memcpy(initial_reading + 1, r + vf::kInitialReading.offset, 7);
    current_reading[0] = '0';
    std::memcpy(current_reading + 1, r + vf::kCurrentReading.offset, 7);
    std::memcpy(fuel, r + vf::kFuelQuantity.offset, 8);
    std::memcpy(cost, r + vf::kAccumulatedCost.offset, 11);

    Call("INI-TELA");
    if (leaving()) return;
    Call("FIM-TELA");
    if (leaving()) return;

    const char* refusal = nullptr;
    const bool readings_differ = !Same8(initial_reading, current_reading);
    const bool dates_differ = !Same8(initial_date, current_date);
    if (Zeros8(initial_date)) {
      refusal = "Data Km|H inicial indicada inválida";
    } else if (Zeros8(current_date)) {
      refusal = "Data Km|H atual inválida";
    } else if (Zeros8(initial_reading) || !ReadingFits(initial_reading)) {
      refusal = "Km|H inicial inválido";
    } else if (Zeros8(current_reading) || !ReadingFits(current_reading)) {
      refusal = "Km|H atual inválido";
    } else if ((readings_differ && (std::memcmp(cost, "00000000000", 11) == 0 ||
                                    Zeros8(r + vf::kFuelQuantity.offset))) ||
               (!readings_differ && dates_differ) || (readings_differ && !dates_differ)) {
      // The stored fuel quantity counts here, not the one typed in the window.
      refusal = "Km|H atual e inicial incompatíveis";
    }

    // The indexed cost: the value restated by the factor of the moment. A
    // factor that reads as zero leaves it as it was.
    bool set_indexed = true;
    char indexed[15];
    if (refusal == nullptr) {
      const char* factor10 = factor();
      if (AboveZero(factor10, 10)) {
        const Wide f = ReadDigits(factor10, 10);
        if (f.zero()) {
          set_indexed = false;
        } else if (!qv::sys::StoreIfFits(indexed, 15,
                                         ReadDigits(cost, 11) * Wide::Pow10(8) / f)) {
          refusal = "Custo inválido";
        }
      } else {
        std::memcpy(indexed, cost, 11);
        std::memcpy(indexed + 11, "0000", 4);
      }
    }
    if (refusal != nullptr) {
      Message(refusal);
      if (leaving()) return;
      continue;
    }

    std::memcpy(r + vf::kInitialReadingDate.offset, initial_date, 8);
    std::memcpy(r + vf::kCurrentReadingDate.offset, current_date, 8);
    std::memcpy(r + vf::kAccumulatedCost.offset, cost, 11);
    if (set_indexed) std::memcpy(r + vf::kIndexedCost.offset, indexed, 15);
    std::memcpy(r + vf::kFuelQuantity.offset, fuel, 8);
    std::memcpy(r + vf::kInitialReading.offset, initial_reading + 1, 7);
    r[vf::kInitialReading.offset + 7] = '0';
    std::memcpy(r + vf::kCurrentReading.offset, current_reading + 1, 7);
    r[vf::kCurrentReading.offset + 7] = '0';
    return;
  }
}

void VehicleRegister::EditKmhFinal() {
  if (!qv::common::SupervisorCheck(user())) {
    Message("Usuário não autorizado");
    return;
  }
  char* r = vehicle();
  char* date = db() + kWindowInitialDate;
  char* reading = db() + kWindowInitialReading;
  char* offset = db() + kWindowCurrentReading;
  for (;;) {
    reading[0] = '0';
    std::memcpy(reading + 1, r + vf::kCurrentReading.offset, 7);
    std::memcpy(offset, "000", 3);
    std::memcpy(offset + 3, r + vf::kKmhOffset.offset, 5);
    std::memcpy(date, r + vf::kCurrentReadingDate.offset, 8);

    Call("INI-TELA4");
    if (leaving()) return;
    Call("FIM-TELA4");
    if (leaving()) return;

    const char* refusal = nullptr;
    // The offset holds five whole digits; nothing else about it is checked.
    if (Zeros8(reading) || !ReadingFits(reading) || ReadDigits(offset, 8) >= Wide::Pow10(5)) {
      refusal = "Km|H final inválido";
    } else if (ReadDigits(reading, 8) * 10 < ReadDigits(r + vf::kInitialReading.offset, 8)) {
      // The initial reading counts with its tenth: 150 is below 150,5.
      refusal = "Km|H atual e inicial incompatíveis";
    }
    if (refusal != nullptr) {
      Message(refusal);
      if (leaving()) return;
      continue;
    }

    std::memcpy(r + vf::kCurrentReading.offset, reading + 1, 7);
    r[vf::kCurrentReading.offset + 7] = '0';
    std::memcpy(r + vf::kKmhOffset.offset, offset + 3, 5);
    r[vf::kKmhOffset.offset + 5] = '0';
    std::memcpy(r + vf::kCurrentReadingDate.offset, date, 8);
    return;
  }
}

}  // namespace qvman01
