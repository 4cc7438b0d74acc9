// The generated fleet of the posting benchmark, written through the
// record-file handler under a workstation root (data root "C:"):
//   2,000 vehicles V0000001.. (rate 10.0, tolerance 10 %, typed reading,
//     diesel S10), each with three open operations among 300 accounts and a
//     month record;
//   20,000 items: the fuel DIESEL-S10 (tank control, large stock) and parts
//     in similar groups of ten;
//   1,000,000 postings, 500 per vehicle over 2023 and early 2024, among them
//     each vehicle's last fuelling;
//   the fuel's ledger (a day per day of the period) and a ledger for 200
//     parts; tank days of the fuel for six garages over the period;
//   300 movement files with lines on the days of the period.
// Every count can be made smaller for a quick run (PostingDataSize).
#pragma once

#include <string>

namespace bench {

struct PostingDataSize {
  int vehicles = 2000;
  int items = 20000;
  int postings = 1000000;
  int accounts = 300;
  int days = 400;  // days of ledger, tank and movement history before today
};

// Today, as the benchmark fixes it.
inline constexpr char kPostingToday[] = "20240315";

// Writes the fleet (QV_HOME must name the root already).
void WritePostingData(const PostingDataSize& size);

// The plate of vehicle n (0-based), 9 characters.
std::string BenchPlate(int n);
// The account code of vehicle n's operation in slot 0 to 2.
std::string BenchOperation(int n, int slot, int accounts);

}  // namespace bench
