/*
 * Works out one set of named figures in two ways, from the data files themselves and by adding up
 * the posting records, and reports where the two part. The constructor keeps the files less the
 * postings as a base; Disagreements later adds the postings then on file to that base and compares
 * the sum with the files. The two sides meet only through the text names in the map and the scale
 * of the values, so a name or a scale changed in FromFiles must change in FromPostings as well.
 */
#include "tests/parts_posting/posting_agreement.h"

#include <set>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"

namespace qvman08::testing {

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
namespace ps = qv::records::posting;
namespace vh = qv::records::vehicle;
namespace tt = qv::records::totals;
using qv::sys::Wide;

// The month of kToday; a change of the fixed date must change this slot too.
constexpr int kMarch = 3;
constexpr int kGarage = 2;

Wide At(const std::string& r, int offset, int width) {
  return qv::sys::ReadDigits(r.data() + offset, width);
}

// For an all-blank field find_last_not_of gives npos, and npos + 1 is 0, so the whole string is
// erased and an empty code comes back.
std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Each item has a ledger file of its own, named by the code without its padding: DIESEL-S10 gives
// the path in kLedgerDiesel.
std::string LedgerPath(const std::string& code) { return "C:\\QV\\RAZ\\" + code + ".DTA"; }
std::string MovementPath(const std::string& account) {
  return "C:\\QV\\DTA\\MN" + account + ".DTA";
}

// The fuel items and every account of the fleet.
std::set<std::string> FuelCodes(const PostingHome& home) {
  std::set<std::string> out;
  for (const std::string& item : home.Records(rec::ItemFileDescriptor(), kItemFile)) {
    // Any kind but '0' counts as fuel. Codes are stored trimmed because FromPostings looks them up
    // trimmed.
    if (item[it::kFuelKind.offset] != '0') out.insert(Trimmed(item.substr(0, 20)));
  }
  return out;
}

std::vector<std::string> Accounts(const PostingHome& home) {
  std::vector<std::string> out;
  for (const std::string& a : home.Records(rec::OperationAccountDescriptor(), kAccountFile)) {
    out.push_back(a.substr(0, 6));
  }
  return out;
}

}  // namespace

// PutFleet comes first because each later Put replaces a whole file. Quantities carry four implied
// decimals, so 1000000 is 100 units.
void PutKillFleet(PostingHome& home) {
  constexpr long long kFilterStock = 1000000;
  home.PutFleet();
  std::string vehicle = Vehicle();
  vehicle.replace(vh::kConsumptionRate.offset, 4, "0000");
  home.Put(rec::VehicleFileDescriptor(), kVehicleFile, {vehicle});
  std::string filter = Filter();
  filter.replace(it::kTotalStock.offset, 10, qv::testing::Digits(kFilterStock, 10));
  filter.replace(rec::ItemGarageField(kGarage, it::kGarageStock), 10,
                 qv::testing::Digits(kFilterStock, 10));
  // The file is written anew, so the unchanged diesel has to go in again beside the changed
  // filter.
  home.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), filter});
}

std::string PartsAndFuelScript(int postings) {
  std::string s;
  for (int n = 0; n < postings; ++n) {
    const bool fuel = n % 2 == 1;
    std::string one = fuel ? OwnStockScript("DIESEL-S10", "5", "10000")
                           : OwnStockScript("FILTRO-1", "1", "0");
    // Only the first posting goes through the opening screens. After a posting the dialogue is
    // back at the item stage, so later ones start from their "expect ROTINA2" step; OwnStockScript
    // must keep that line as it is.
    if (n > 0) one = one.substr(one.find("expect ROTINA2\n"));
    s += one;
  }
  return s + "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";
}

// Taking out what the postings already on file added leaves the figures as if none had been made.
// With a stock of 900 after an issue of 100, the base is 900 - (-100) = 1000. A figure known only
// from postings starts at zero.
PostingAgreement::PostingAgreement(const PostingHome& home) : base_(FromFiles(home)) {
  for (const auto& [name, added] : FromPostings(home, nullptr)) base_[name] -= added;
}

PostingAgreement::Figures PostingAgreement::FromFiles(const PostingHome& home) {
  Figures f;
  for (const std::string& item : home.Records(rec::ItemFileDescriptor(), kItemFile)) {
    const std::string code = Trimmed(item.substr(0, 20));
    f[code + " stock"] = At(item, it::kTotalStock.offset, 10);
    f[code + " garage stock"] = At(item, rec::ItemGarageField(kGarage, it::kGarageStock), 10);
    // Reversals have a ledger field of their own and do not lower the issues, so the net figure is
    // issues less reversals over all the days on file.
    Wide issued;
    for (const std::string& day : home.Records(rec::ItemLedgerDescriptor(), LedgerPath(code))) {
      issued += At(day, rec::LedgerGarageField(kGarage, rec::ledger::kIssues), 10);
      issued -= At(day, rec::LedgerGarageField(kGarage, rec::ledger::kIssueReversals), 10);
    }
    f[code + " ledger issues"] = issued;
  }
  for (const std::string& day : home.Records(rec::TankReadingDescriptor(), kTankFile)) {
    f["tank output"] += At(day, rec::tank::kOutputTotal, 8);
  }
  // Movements are compared by the number of lines, not by amount; FromPostings adds one for each
  // account slot in use.
  for (const std::string& account : Accounts(home)) {
    f["movements of " + account] = Wide(static_cast<long long>(
        home.Records(rec::AccountMovementDescriptor(), MovementPath(account)).size()));
  }
  const int slot = rec::MonthSlotOffset(kMarch);
  for (const std::string& m : home.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile)) {
    // The three costs are summed into one figure because the posting side does not split its value
    // by kind.
    for (const tt::SlotField c : {tt::kFuelCost, tt::kPreventiveCost, tt::kCorrectiveCost}) {
      f["month value"] += At(m, slot + c.offset, c.width);
    }
    f["month fuel"] += At(m, slot + tt::kFuelQuantity.offset, tt::kFuelQuantity.width);
    f["month inactive days"] += At(m, slot + tt::kInactiveDays.offset, tt::kInactiveDays.width);
  }
  for (const std::string& v : home.Records(rec::VehicleFileDescriptor(), kVehicleFile)) {
    f["vehicle cost"] += At(v, vh::kAccumulatedCost.offset, vh::kAccumulatedCost.width);
    f["vehicle litres"] += At(v, vh::kFuelQuantity.offset, vh::kFuelQuantity.width);
    f["vehicle inactive days"] += At(v, vh::kInactiveDays.offset, vh::kInactiveDays.width);
    f["vehicle preventive services"] +=
        At(v, vh::kPreventiveCount.offset, vh::kPreventiveCount.width);
    f["vehicle corrective services"] +=
        At(v, vh::kCorrectiveCount.offset, vh::kCorrectiveCount.width);
  }
  return f;
}

PostingAgreement::Figures PostingAgreement::FromPostings(const PostingHome& home, int* postings) {
  const std::set<std::string> fuels = FuelCodes(home);
  std::set<std::string> items;
  // Postings whose code is not in the item file move no stock or ledger figure below.
  for (const std::string& item : home.Records(rec::ItemFileDescriptor(), kItemFile)) {
    items.insert(Trimmed(item.substr(0, 20)));
  }
  Figures f;
  Wide fuel;
  int n = 0;
  for (const std::string& p : home.Records(rec::PostingFileDescriptor(), kPostingFile)) {
    // Only the count is limited to today. The sums take in postings of every date, so the fuelling
    // of 10 March is in the figures but not in the count.
    if (p.substr(ps::kDate.offset, ps::kDate.width) == kToday) ++n;
    const std::string code = Trimmed(p.substr(ps::kItemCode.offset, ps::kItemCode.width));
    const Wide q = At(p, ps::kQuantity.offset, 10);
    const Wide days = At(p, ps::kDayCount.offset, ps::kDayCount.width);
    const bool service = p[ps::kType.offset] == '2';
    if (!service && items.count(code) != 0) {
      f[code + " stock"] -= q;
      if (p[ps::kGarage.offset] == '0' + kGarage) f[code + " garage stock"] -= q;
      f[code + " ledger issues"] += q;
    }
    if (!service && fuels.count(code) != 0) fuel += q;
    // There are three account codes of six digits, and "000000" marks an unused slot. The same
    // account in two slots counts as two lines.
    for (int slot = 0; slot < 3; ++slot) {
      const std::string account = p.substr(ps::kOperationCodes.offset + 6 * slot, 6);
      if (account != "000000") f["movements of " + account] += Wide(1);
    }
    // Quantity and unit value have four decimals each, so the product has eight; dividing by
    // 1000000 leaves cents. Five units (50000) at 5.5000 (55000) give 2750, that is 27.50. The
    // division is made posting by posting.
    f["month value"] += q * At(p, ps::kUnitValue.offset, 10) / Wide(1000000);
    f["month inactive days"] += days;
    f["vehicle cost"] += q * At(p, ps::kUnitCost.offset, 10) / Wide(1000000);
    f["vehicle inactive days"] += days;
    if (service) {
      const bool preventive = p[ps::kMaintenanceKind.offset] == '1';
      f[preventive ? "vehicle preventive services" : "vehicle corrective services"] += Wide(1);
    }
  }
  // The files keep litres at different scales. From a sum with four decimals, 5 litres (50000)
  // become 5 for the tank, 5000 for the month and 500 for the vehicle.
  f["tank output"] += fuel / Wide(10000);
  f["month fuel"] += fuel / Wide(10);
  f["vehicle litres"] += fuel / Wide(100);
  if (postings != nullptr) *postings = n;
  return f;
}

std::vector<std::string> PostingAgreement::Disagreements(const PostingHome& home,
                                                         int* postings) const {
  Figures wanted = base_;
  for (const auto& [name, added] : FromPostings(home, postings)) wanted[name] += added;
  const Figures found = FromFiles(home);
  std::vector<std::string> out;
  for (const auto& [name, value] : wanted) {
    const auto at = found.find(name);
    // A figure with no record behind it yet counts as zero, so it agrees as long as zero is
    // wanted.
    const Wide has = at == found.end() ? Wide() : at->second;
    if (has != value) out.push_back(name + ": " + has.ToString() + " for " + value.ToString());
  }
  return out;
}

}  // namespace qvman08::testing
