/*
 * Describes the history, link and cost-centre files. The first two share one builder and differ
 * only in select name, while the cost centre has its own layout and four keys.
 */
#include "common/records/text_register_records.h"

namespace qv::records {

namespace {

// A change to the length or keys here alters both text registers together.
rf::FileDescriptor TextRegister(const char* select_name) {
  rf::FileDescriptor d;
  d.select_name = select_name;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kTextRegisterLength;
  d.keys = {rf::Key({{text_register::kCode, text_register::kCodeWidth}}),
            rf::Key({{text_register::kText, text_register::kTextWidth}}, true)};
  d.has_status_item = true;
  return d;
}

}  // namespace

rf::FileDescriptor HistoryTextDescriptor() { return TextRegister("HISTORICO"); }
rf::FileDescriptor LinkTextDescriptor() { return TextRegister("VINCULO"); }

rf::FileDescriptor CostCentreDescriptor() {
  using namespace cost_centre;
  rf::FileDescriptor d;
  d.select_name = "CUSTO";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kCostCentreLength;
  // The order of the keys sets their numbers, 0 to 3. The last joins two separate fields: second
  // code 0000000020 with code 0000000005 gives 00000000200000000005.
  d.keys = {rf::Key({{kCode, kCodeWidth}}), rf::Key({{kText, kTextWidth}}, true),
            rf::Key({{kSecondCode, kSecondCodeWidth}}, true),
            rf::Key({{kSecondCode, kSecondCodeWidth}, {kCode, kCodeWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
