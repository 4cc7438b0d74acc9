// AccumulateMonthlyTotals: sums the vehicles' monthly totals of the last
// twelve months into TABELA-MESES, before every chart, for the one vehicle
// typed on the form or for every vehicle that passes the filter.
//
// Per vehicle and month m (the year Y of month m as YearOfMonth gives it):
//   * vehicle-days, only for a vehicle with a totals record: the slot's last
//     posted day in today's month, else 30 for April, June, September and
//     November, 28 for February (leap years too), 31 for the others;
//   * the vehicle's age in months at month m of Y, and a count of 1, when it
//     counts (AgeAt);
//   * the slot's fuel quantity, km|h run, downtime, fuel cost, the two
//     maintenance costs and the revenue, only when the slot holds the year Y:
//     a slot last posted in another year holds another year's month and is
//     not this chart's.
//
// The files are read without locks: postings made meanwhile by other
// workstations may or may not be counted, and nothing waits. A status above
// "2" on either file ends the scan there; what was summed so far stays, and
// the caller is given the status so that it can say why.
#pragma once

#include "charts/chart_selection/month_table.h"
#include "platform/recfile/recfile.h"

namespace qvman20 {

// The manufacture fields of the vehicle record in memory: a month that is not
// two digits becomes "00" and "00" becomes "01"; a year that is not four
// digits becomes "0000".
void NormaliseManufacture(char* vehicle);

// The vehicle's age in months at month m of year y, false when it does not
// count: no year of manufacture, or made after that month. The age keeps the
// low four digits of its working field; a negative one (a month of
// manufacture above 12) is held at zero.
bool AgeAt(const char* vehicle, int m, int y, int* age);

// The twelve-month passes for one vehicle, with and without its totals record
// (821 bytes).
void AddVehicleMonths(MonthTable& table, const char* vehicle, const char* totals,
                      const Today& today);
void AddVehicleAges(MonthTable& table, const char* vehicle, const Today& today);

// The whole run: clears `table`, opens both files for input, sums, closes
// them. `vehicle_code` is the form's 9 characters, used as typed as the plate
// key; all blanks means the fleet, each vehicle through VehicleFilter with the
// form's selection in `block`. Returns "00", or the first status above "2".
qv::rf::Status AccumulateMonthlyTotals(qv::rf::RecordFile& vehicles, qv::rf::RecordFile& totals,
                                       const char* block, const char* vehicle_code,
                                       const Today& today, MonthTable* table);

}  // namespace qvman20
