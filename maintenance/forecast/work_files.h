// The forecast's three work files under the workstation's C:\QV\TMP. No other
// program opens them; each run empties the one it uses (an open for output
// and a close) and rebuilds it. None has a status item: a failure on one goes
// to the record-file handler's error report, which ends the program.
//
// ForecastLineRecord, C:\QV\TMP\QVMAN13.TMP, indexed, 92 bytes, prime key
// 0/21 (type and code), no duplicates: the lines of one vehicle's forecast.
//   0   X(1)     type: "1" service, "2" part or supply (services sort first)
//   1   X(20)    service or item code
//   21  X(40)    the first 40 characters of its description
//   61  9(6)V9(4) quantity: standard hours, or the item's quantity per service
//   71  9(6)V9(4) unit value: the hour rate, or the item's average cost
//   81  9(3)     days past the routine's day interval (service lines)
//   84  9(7)V9   km|h past the routine's reading interval (service lines)
//
// ForecastTotalRecord, C:\QV\TMP\QVMAN23.TMP, indexed, 80 bytes, prime key
// 0/20: one item of the fleet forecast, with six garage quantities
// 9(6)V9(4) at 20 + 10 x (g - 1). A new record is 80 "0" with its code.
//
// FuelDayRecord, C:\QV\TMP\QVMAN33.TMP, indexed, 182 bytes, prime key 0/8:
// one day of the fuel projection, every byte a digit; a new record is 182
// "0" with its date YYYYMMDD. For fuel k = 1 to 6:
//   8 + 8(k-1)    9(7)V9    km|h per day summed over the fuel's vehicles
//   56 + 7(k-1)   9(5)V99   km|h per litre summed over the same vehicles
//   98 + 10(k-1)  9(6)V9(4) litres of the day
//   158 + 4(k-1)  9(4)      vehicles counted
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qvman13 {

inline constexpr char kLinePath[] = "C:\\QV\\TMP\\QVMAN13.TMP";
inline constexpr char kTotalPath[] = "C:\\QV\\TMP\\QVMAN23.TMP";
inline constexpr char kFuelDayPath[] = "C:\\QV\\TMP\\QVMAN33.TMP";
inline constexpr char kFuelCsvPath[] = "C:\\QV\\TMP\\COMB.CSV";

namespace line {
inline constexpr int kLength = 92;
inline constexpr int kType = 0;
inline constexpr int kCode = 1;
inline constexpr int kCodeWidth = 20;
inline constexpr int kKeyWidth = 21;
inline constexpr int kDescription = 21;
inline constexpr int kDescriptionWidth = 40;
inline constexpr int kQuantity = 61;
inline constexpr int kValue = 71;
inline constexpr int kDays = 81;
inline constexpr int kKmh = 84;
}  // namespace line

namespace total {
inline constexpr int kLength = 80;
inline constexpr int kItem = 0;
inline constexpr int kItemWidth = 20;
inline constexpr int Quantity(int garage) { return 20 + 10 * (garage - 1); }
}  // namespace total

namespace fuel_day {
inline constexpr int kLength = 182;
inline constexpr int kDate = 0;
inline constexpr int Kmh(int k) { return 8 + 8 * (k - 1); }
inline constexpr int KmhPerLitre(int k) { return 56 + 7 * (k - 1); }
inline constexpr int Litres(int k) { return 98 + 10 * (k - 1); }
inline constexpr int Vehicles(int k) { return 158 + 4 * (k - 1); }
}  // namespace fuel_day

qv::rf::FileDescriptor ForecastLineDescriptor();
qv::rf::FileDescriptor ForecastTotalDescriptor();
qv::rf::FileDescriptor FuelDayDescriptor();

// One vehicle's forecast lines, ForecastLineRecord images: the first line put
// of a key (type and code) stands, as in the lines file, which is written
// from them once. Lines are kept as they are put and ordered by key only when
// asked for; cleared for each vehicle, the room stays.
class ForecastLines {
 public:
  void Clear();
  void Put(const char* line);
  // The lines that stand, in key order; good until the next Put or Clear.
  const std::vector<const char*>& InKeyOrder();

 private:
  std::vector<char> bytes_;
  std::size_t count_ = 0;
  std::vector<const char*> ordered_;
  bool in_order_ = false;
};

// Re-creates the work file `f` (open for output) holding `images`, records
// of its length in key order, and closes it.
void WriteWorkFile(qv::rf::RecordFile& f, const std::vector<const char*>& images);
// The same, from images by their keys.
void WriteWorkFile(qv::rf::RecordFile& f, const std::map<std::string, std::string>& records);

}  // namespace qvman13
