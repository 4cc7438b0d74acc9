/*
 * Builds the benchmark's files from formulas over loop counters. Small helpers shape text into
 * fixed-width fields, and a writer object stores each finished record through the record-file
 * handler, throwing when an open or a write fails. The files agree with each other because they
 * take plates, account codes, item codes and days from the same few functions. Each section has
 * its own block, so its files are closed before the next section starts.
 */
#include "bench/posting_data.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/dates.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace bench {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
namespace it = qv::records::item;

namespace {

// Pads with zeros on the left and keeps the last `width` digits: 42 in width 4 gives "0042", 12345
// gives "2345". The value must not be negative, or the sign lands among the digits.
std::string Digits(long long v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s.substr(s.size() - width);
}

// Fills with blanks on the right, and also cuts: text longer than n loses its tail, so a field
// keeps its width.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Overwrites in place. The record keeps its length only while at + v.size() stays within it;
// beyond that the string would grow.
void Put(std::string& r, int at, const std::string& v) { r.replace(at, v.size(), v); }

// One file written record by record; any failed write stops the run.
class Writer {
 public:
  Writer(const qv::rf::FileDescriptor& d, const std::string& path) : f_(d) {
    f_.set_path(path);
    if (!f_.Open(qv::rf::OpenMode::kUpdate).ok()) throw std::runtime_error("open " + path);
  }
  ~Writer() { f_.Close(); }
  void Write(const std::string& r) {
    f_.SetRecord(r);
    if (!f_.Write().ok()) throw std::runtime_error("write " + f_.path());
  }

 private:
  qv::rf::RecordFile f_;
};

// Counts back from kPostingToday: 0 gives "20240315", 1 gives "20240314".
std::string Day(int days_before) {
  return qv::sys::DateOfDay(qv::sys::DayNumber(kPostingToday) - days_before);
}

std::string ItemCode(int n) { return n == 0 ? "DIESEL-S10" : "P" + Digits(n, 7); }

}  // namespace

std::string BenchPlate(int n) { return Pad("V" + Digits(n + 1, 7), 9); }

// Consecutive vehicles take consecutive triples and wrap at the last account. With 300 accounts,
// vehicle 0 has 000001 to 000003, vehicle 99 has 000298 to 000300, and vehicle 100 starts again at
// 000001. The three slots differ as long as there are at least three accounts.
std::string BenchOperation(int n, int slot, int accounts) {
  return Digits(1 + (n * 3 + slot) % accounts, 6);
}

void WritePostingData(const PostingDataSize& size) {
  // Parents come before their children, since each call names one folder level.
  for (const char* folder :
       {"C:", "C:\\QV", "C:\\QV\\DTA", "C:\\QV\\RAZ", "C:\\QV\\PRG", "C:\\QV\\TMP"}) {
    qv::sys::MakeFolder(folder);
  }
  std::fprintf(stderr, "vehicles, operations, month records\n");
  {
    Writer vehicles(rec::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA");
    Writer operations(rec::VehicleOperationDescriptor(), "C:\\QV\\DTA\\QVMAN10.DTA");
    Writer totals(rec::MonthlyTotalsDescriptor(), "C:\\QV\\DTA\\QVMAN23.DTA");
    for (int n = 0; n < size.vehicles; ++n) {
      std::string v(rec::kVehicleRecordLength, ' ');
      rec::InitNewVehicle(v.data());
      Put(v, 0, BenchPlate(n));
      Put(v, vh::kFleetNumber.offset, Pad("F" + Digits(n + 1, 6), 9));
      Put(v, vh::kDescription.offset, Pad("ONIBUS " + std::to_string(n % 50), 20));
      // One digit, 1 to 6; the postings below repeat this formula so that they carry their
      // vehicle's garage.
      Put(v, vh::kGarage.offset, std::to_string(1 + n % 6));
      Put(v, vh::kConsumptionRate.offset, "0100");
      Put(v, vh::kConsumptionTolerance.offset, "10");
      Put(v, vh::kCurrentReadingDate.offset, "10032024");
      Put(v, vh::kCurrentReading.offset, Digits(100000, 8));
      Put(v, vh::kFuelDieselS10.offset, "1");
      vehicles.Write(v);
      std::string m(rec::kMonthlyTotalsRecordLength, '0');
      Put(m, 0, BenchPlate(n));
      totals.Write(m);
      for (int slot = 0; slot < 3; ++slot) {
        // The three slots get 0500, 0300 and 0200, which add up to 1000.
        operations.Write(BenchPlate(n) + BenchOperation(n, slot, size.accounts) + "2023010" +
                         std::to_string(slot + 1) + "00000000" + "080" +
                         Digits(slot == 0 ? 500 : slot == 1 ? 300 : 200, 4) + Pad("", 30));
      }
    }
  }
  std::fprintf(stderr, "accounts and movement files\n");
  {
    Writer accounts(rec::OperationAccountDescriptor(), "C:\\QV\\DTA\\QVMAN09.DTA");
    for (int a = 1; a <= size.accounts; ++a) {
      accounts.Write(Digits(a, 6) + Pad("CONTA " + std::to_string(a), 30) + "000000" +
                     Pad("", 20));
      Writer lines(rec::AccountMovementDescriptor(),
                   "C:\\QV\\DTA\\MN" + Digits(a, 6) + ".DTA");
      // Starts at 1, so no line is dated today. Date and entry number together are unique within
      // an account's file.
      for (int d = 1; d <= size.days; ++d) {
        for (int e = 1; e <= 3; ++e) {
          lines.Write(Day(d) + Digits(e, 4) + Digits(1000 * e, 11) + "D" + Pad("GERADO", 30) +
                      Pad("LANCAMENTO PECAS/INSUMOS", 30) + "000000" + "0");
        }
      }
    }
  }
  std::fprintf(stderr, "items, ledgers, tank days\n");
  {
    Writer items(rec::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA");
    for (int n = 0; n < size.items; ++n) {
      std::string r(rec::kItemRecordLength, ' ');
      rec::InitNewItem(r.data());
      Put(r, 0, Pad(ItemCode(n), 20));
      // Integer division makes the groups: items 10 to 19 share G000001. The fuel, item 0, stays
      // blank, so G000000 holds only items 1 to 9.
      Put(r, it::kSimilarCode.offset, Pad(n == 0 ? "" : "G" + Digits(n / 10, 6), 10));
      Put(r, it::kDescription.offset, Pad("PECA " + std::to_string(n), 50));
      Put(r, it::kApplicabilityKind.offset, "4");
      Put(r, it::kFuelKind.offset, n == 0 ? "1" : "0");
      Put(r, it::kTankFlag.offset, n == 0 ? "1" : "0");
      Put(r, it::kAverageCost.offset, Digits(50000, 10));
      Put(r, it::kLastEntryPrice.offset, Digits(55000, 10));
      // Equals the six garage stocks below, 6 x 1,500,000,000. The total does not fit a 32-bit
      // int, hence the LL.
      Put(r, it::kTotalStock.offset, Digits(9000000000LL, 10));
      for (int g = 1; g <= 6; ++g) {
        Put(r, rec::ItemGarageField(g, it::kGarageStock), Digits(1500000000LL, 10));
      }
      items.Write(r);
    }
    for (int n = 0; n <= 200 && n < size.items; ++n) {
      Writer ledger(rec::ItemLedgerDescriptor(), "C:\\QV\\RAZ\\" + ItemCode(n) + ".DTA");
      // Oldest day first. The fuel gets every day, a part every twentieth: with 400 days that is
      // 400, 380 down to 20, or 20 records.
      for (int d = size.days; d >= 1; d -= (n == 0 ? 1 : 20)) {
        std::string day(rec::kItemLedgerRecordLength, '0');
        Put(day, 0, Day(d));
        for (int g = 1; g <= 6; ++g) {
          // The same figure as the item's garage stock, so ledger and item agree; change both
          // together.
          Put(day, rec::LedgerGarageField(g, rec::ledger::kFinalBalance), Digits(1500000000LL, 10));
        }
        ledger.Write(day);
      }
    }
    Writer tank(rec::TankReadingDescriptor(), "C:\\QV\\DTA\\QVMAN24.DTA");
    for (int g = 1; g <= 6; ++g) {
      // Runs down to 0, so unlike the ledgers the tank has a record for today: 401 days per garage
      // with the default size.
      for (int d = size.days; d >= 0; --d) {
        tank.Write(Pad("DIESEL-S10", 20) + std::to_string(g) + Day(d) + Digits(100000, 12) +
                   Digits(99999999, 12) + Digits(0, 8) + "0000");
      }
    }
  }
  std::fprintf(stderr, "postings\n");
  {
    Writer postings(rec::PostingFileDescriptor(), "C:\\QV\\DTA\\QVMAN05.DTA");
    // A remainder is dropped. The divisions here and below need at least one vehicle, two items
    // and one day.
    const int per_vehicle = size.postings / size.vehicles;
    for (int n = 0; n < size.vehicles; ++n) {
      std::map<std::string, int> sequence;  // item and date: the last day sequence
      for (int k = 0; k < per_vehicle; ++k) {
        // The vehicle's latest posting is its last fuelling, 5 days ago.
        const bool fuel = k == per_vehicle - 1 || k % 10 == 0;
        // Parts are numbered 1 to items - 1, so the fuel's 0 is never drawn: n = 1, k = 1 gives 1
        // + 48 % 19999 = 49, P0000049.
        const int item = fuel ? 0 : 1 + (n * 37 + k * 11) % (size.items - 1);
        // Other postings lie at least 6 days back, so none shares the day of the last fuelling.
        const int days_before = fuel && k == per_vehicle - 1 ? 5 : 6 + (k * 7) % size.days;
        std::string p(rec::kPostingRecordLength, '0');
        const std::string code_date = Pad(ItemCode(item), 20) + Day(days_before);
        // The sequence completes the key, as an item can recur on one day: with 400 days, k = 10
        // and k = 410 are both fuellings 76 days back and get 01 and 02. Two digits allow 99 per
        // item and day.
        Put(p, 0, BenchPlate(n) + code_date + Digits(++sequence[code_date], 2));
        Put(p, 41, std::to_string(1 + n % 6));
        // Earlier readings rise with k from 50000 and stay below 96000 at 500 postings per
        // vehicle; the last stays below the vehicle's current 100000.
        Put(p, 43, Digits(k == per_vehicle - 1 ? 96000 : 50000 + k * 10, 8));
        Put(p, 70, Digits(400000, 10));
        Put(p, 182, Pad("", 60));
        Put(p, 242, Pad("BENCH", 10));
        postings.Write(p);
      }
      if (n % 200 == 199) std::fprintf(stderr, "  %d vehicles\n", n + 1);
    }
  }
}

}  // namespace bench
