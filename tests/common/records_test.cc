// The shared record layouts: what can go wrong in a layout (a gap or an
// overlap between fields, fields that do not add up to the record length, a
// key outside the record or across a field), for every record of
// common/records; and the files open with the keys their owners give.
#include <gtest/gtest.h>

#include <string>

#include <set>
#include <vector>

#include "common/records/document_record.h"
#include "common/records/employee_record.h"
#include "common/records/export_file.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/menu_user_record.h"
#include "common/records/payable_title_record.h"
#include "common/records/payment_selection_record.h"
#include "common/records/imported_document_record.h"
#include "common/records/supplier_memory_record.h"
#include "common/records/person_record.h"
#include "common/records/posting_record.h"
#include "common/records/report_user_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/service_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/text_register_records.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_rate_record.h"
#include "common/records/vehicle_record.h"
#include "common/records/viewer_setting_record.h"
#include "common/records/dated_entry_records.h"

namespace qv::records {
namespace {

// One field as the bytes from offset up to, but not including, offset + width: {36, 1} covers byte
// 36 alone, and the field after it has to start at 37.
struct Span {
  int offset;
  int width;
};

// What the layout test needs of one record. The descriptor and the named length each state the
// record's size apart from the fields, so a disagreement among the three shows.
struct Layout {
  // Goes into the failure messages only; nothing is looked up by it.
  const char* name;
  rf::FileDescriptor descriptor;
  int length;               // the record's named length
  std::vector<Span> fields; // in record order, by the header's named fields
};

// Builds the table anew on each call: first the span lists that need a loop or are long, then one
// entry per record. Bytes without a named constant are listed with literal offsets, because the
// test takes a left-out byte for a gap. A new record is covered by adding its entry here, with its
// fields in rising offset order.
std::vector<Layout> Layouts() {
  namespace it = item;
  namespace pf = posting;
  namespace tk = tank;
  namespace lg = ledger;
  // The spans come from the record's own field table, so a field added there is checked here
  // without a change; the order of that table is part of what is checked.
  std::vector<Span> vehicle;
  for (const VehicleFieldKind& f : VehicleFields()) vehicle.push_back({f.field.offset, f.field.width});
  // The date comes first, then six values for each garage, then the two unit values, which gives 1
  // + 6 x kGarageCount + 2 spans.
  std::vector<Span> ledger_day = {{lg::kDateOffset, lg::kDateWidth}};
  for (int g = 1; g <= lg::kGarageCount; ++g) {
    // This has to be the order inside a garage's block. With two neighbours swapped, the first one
    // listed starts past the expected offset and the test fails there.
    for (int field : {lg::kOpeningBalance, lg::kEntries, lg::kIssues, lg::kEntryReversals,
                      lg::kIssueReversals, lg::kFinalBalance}) {
      // The offset is computed by a function and the width is a constant, so a distance between
      // garages other than six values shows at the next garage's first value.
      ledger_day.push_back({LedgerGarageField(g, field), lg::kValueWidth});
    }
  }
  ledger_day.push_back({lg::kEntryUnitValue, lg::kValueWidth});
  ledger_day.push_back({lg::kIssueUnitValue, lg::kValueWidth});
  std::vector<Span> item_fields;
  // These fields stand before the garage blocks. kLastEntryGarage has to stay last here, because
  // the walk expects the first garage's kEnteredQuantity directly behind it.
  for (const ItemField& f :
       {it::kItemCode, it::kSimilarCode, it::kDescription, it::kEan, it::kApplicabilityKind,
        it::kFuelKind, it::kUnit, it::kPurchaseFactor, it::kFirstEntryDate, it::kLastEntryDate,
        it::kAverageCost, it::kPreviousAverageCost, it::kTotalStock,
        it::kTotalStockBeforeLastEntry, it::kLastEntryPrice, it::kPreviousEntryPrice,
        it::kLastEntryQuantity, it::kPreviousEntryQuantity, it::kLastEntryGarage}) {
    item_fields.push_back({f.offset, f.width});
  }
  // The garage is the outer loop because the four quantities of one garage lie together; with the
  // loops exchanged the offsets would come out of order.
  for (int g = 1; g <= it::kGarageCount; ++g) {
    for (int field : {it::kEnteredQuantity, it::kIssuedQuantity, it::kGarageStock,
                      it::kDailyIssueAverage}) {
      item_fields.push_back({ItemGarageField(g, field), it::kGarageFieldWidth});
    }
  }
  // Six applicability codes, counted from 1 like the garages, fill the space between the last
  // garage block and the indexed costs.
  for (int n = 1; n <= 6; ++n) item_fields.push_back({ItemApplicabilityOffset(n), it::kApplicabilityCodeWidth});
  for (const ItemField& f : {it::kIndexedAverageCost, it::kPreviousIndexedAverageCost,
                             it::kIndexedLastEntryPrice, it::kPreviousIndexedEntryPrice}) {
    item_fields.push_back({f.offset, f.width});
  }
  // kRecentSuppliers is one field holding three slots, taken apart here into name and phone. The
  // slots advance by kSupplierSlotWidth while the spans use the two part widths: a name of 30 and
  // a phone of 15 need a slot of 45, which puts the slots at 0, 45 and 90 from the field's start.
  // A slot width that differs from the sum shows as a gap or an overlap.
  for (int s = 0; s < 3; ++s) {
    const int slot = it::kRecentSuppliers.offset + s * it::kSupplierSlotWidth;
    item_fields.push_back({slot, it::kSupplierNameWidth});
    item_fields.push_back({slot + it::kSupplierNameWidth, it::kSupplierPhoneWidth});
  }
  item_fields.push_back({it::kTankFlag.offset, it::kTankFlag.width});
  // The reserved bytes count as a field: without them the walk would end short of the record
  // length.
  item_fields.push_back({it::kReserved.offset, it::kReserved.width});
  std::vector<Span> posting_fields;
  for (const PostingField& f :
       {pf::kPlate, pf::kItemCode, pf::kDate, pf::kDaySequence, pf::kMaintenanceKind, pf::kType,
        pf::kGarage, pf::kWarrantyKind, pf::kReading, pf::kNextReading, pf::kWarrantyLimit,
        pf::kDayCount, pf::kQuantity, pf::kUnitValue, pf::kUnitCost, pf::kIndexedUnitValue,
        pf::kIndexedUnitCost, pf::kOperationCodes, pf::kMovementKeys, pf::kDocumentNumber,
        pf::kThirdPartyName, pf::kFreeText, pf::kUser}) {
    posting_fields.push_back({f.offset, f.width});
  }
  std::vector<Span> person_fields;
  for (person::Field f :
       {person::kCode, person::kDocumentNumber, person::kName, person::kAddress,
        person::kAddressMore, person::kCity, person::kState, person::kPostalCode,
        person::kTelephone, person::kDocumentText, person::kRegistration, person::kListed5,
        person::kDigits206, person::kPersonType, person::kDigit215, person::kDigits216,
        person::kDigit224, person::kRest}) {
    person_fields.push_back({f.offset, f.width});
  }
  std::vector<Span> title_fields;
  // Each cost centre is followed directly by its own amount. The two reserved fields are listed
  // where they lie, the second one closing the record.
  for (title::Field f :
       {title::kNumber, title::kSupplier, title::kDocument, title::kInstallment,
        title::kIssueDate, title::kDueDate, title::kPaymentDate, title::kAmount,
        title::kPaidAmount, title::kStatus, title::kCostCentre1, title::kCostCentre1Amount,
        title::kCostCentre2, title::kCostCentre2Amount, title::kCostCentre3,
        title::kCostCentre3Amount, title::kHistory, title::kLink, title::kReserved144,
        title::kNature, title::kSelection, title::kReserved147}) {
    title_fields.push_back({f.offset, f.width});
  }
  namespace sel = selection;
  // The literal spans are the bytes between the named fields, and they fix where the neighbours
  // lie. The byte at 72 puts kIssueDate at 73, its 10 bytes lead to the byte at 83, kDueDate then
  // runs from 84 to 93, and the two bytes at 94 put kAmountToPay at 96.
  const std::vector<Span> selection_fields = {
      {sel::kNumber, 6},         {sel::kSupplierName, sel::kSupplierNameWidth},
      {36, 1},                   {sel::kLinkText, sel::kLinkTextWidth},
      {57, 1},                   {sel::kAmountText, sel::kAmountTextWidth},
      {72, 1},                   {sel::kIssueDate, 10},
      {83, 1},                   {sel::kDueDate, 10},
      {94, 2},                   {sel::kAmountToPay, sel::kAmountToPayWidth},
      {sel::kMark, 1}};
  // Used for both the history text and the link text, which have one layout. The literal tail
  // starts at 34, so code and text have to fill 34 bytes together, and 34 + 196 makes the record
  // 230 bytes long.
  const std::vector<Span> text_fields = {
      {text_register::kCode, text_register::kCodeWidth},
      {text_register::kText, text_register::kTextWidth}, {34, 196}};
  namespace cc = cost_centre;
  // Code and text together have to take 40 bytes. The 28 bytes behind them put kSecondCode at 68,
  // which needs a width of 10 to reach the byte at 78; the posting flag is byte 79, and the tail
  // ends the record at 80 + 336 = 416.
  const std::vector<Span> cost_centre_fields = {
      {cc::kCode, cc::kCodeWidth}, {cc::kText, cc::kTextWidth}, {40, 28},
      {cc::kSecondCode, cc::kSecondCodeWidth}, {78, 1}, {cc::kPostingFlag, 1}, {80, 336}};
  std::vector<Span> employee_fields;
  for (const employee::Field& f : employee::kFields) employee_fields.push_back({f.offset, f.width});
  // The spans written out in place follow the same order rule as the lists above. In the routine
  // line the six literal spans of 3 bytes run from 75 to 92, so kDayInterval has to end at 75 and
  // kText has to start at 93. The export record is given as one span over its whole length.
  return {
      {"vehicle", VehicleFileDescriptor(), kVehicleRecordLength, vehicle},
      {"item", ItemFileDescriptor(), kItemRecordLength, item_fields},
      {"posting", PostingFileDescriptor(), kPostingRecordLength, posting_fields},
      {"ledger day", ItemLedgerDescriptor(), kItemLedgerRecordLength, ledger_day},
      {"tank reading", TankReadingDescriptor(), kTankReadingRecordLength,
       {{tk::kItemCode, tk::kItemCodeWidth}, {tk::kGarage, 1}, {tk::kReadingDate, tk::kDateWidth},
        {tk::kInitialReading, tk::kReadingWidth}, {tk::kFinalReading, tk::kReadingWidth},
        {tk::kOutputTotal, tk::kOutputWidth}, {tk::kDipstickReading, tk::kDipstickWidth}}},
      {"menu user", menu_user::Descriptor(), menu_user::kLength,
       {{menu_user::kUser, menu_user::kUserWidth}, {menu_user::kPassword, menu_user::kPasswordWidth},
        {menu_user::kRights, menu_user::kRightCount}}},
      {"report user", report_user::Descriptor(), report_user::kLength,
       {{report_user::kUser, report_user::kUserWidth},
        {report_user::kPassword, report_user::kPasswordWidth},
        {report_user::kRights, report_user::kRightCount}}},
      {"export", ExportFileDescriptor("X.CSV"), kExportRecordLength, {{0, kExportRecordLength}}},
      {"service item", ServiceItemDescriptor(), kServiceItemRecordLength,
       {{service_item::kService, service_item::kServiceWidth},
        {service_item::kItem, service_item::kItemWidth},
        {service_item::kQuantity, service_item::kQuantityWidth}}},
      {"routine line", RoutineFileDescriptor(), kRoutineRecordLength,
       {{routine::kService, routine::kServiceWidth}, {routine::kSequence, routine::kSequenceWidth},
        {routine::kDescription, routine::kDescriptionWidth}, {routine::kTableType, 1},
        {routine::kReadingInterval, routine::kIntervalWidth},
        {routine::kDayInterval, routine::kIntervalWidth},
        {75, 3}, {78, 3}, {81, 3}, {84, 3}, {87, 3}, {90, 3},
        {routine::kText, routine::kTextWidth}}},
      {"person", PersonFileDescriptor(), kPersonRecordLength, person_fields},
      {"employee", EmployeeFileDescriptor(), kEmployeeRecordLength, employee_fields},
      {"document", DocumentFileDescriptor(), kDocumentRecordLength,
       {{document::kOwner.offset, document::kOwner.width},
        {document::kSequence.offset, document::kSequence.width},
        {document::kCreated.offset, document::kCreated.width},
        {document::kValidUntil.offset, document::kValidUntil.width},
        {document::kDescription.offset, document::kDescription.width},
        {document::kType.offset, document::kType.width}}},
      {"payable title", PayableTitleDescriptor(), kPayableTitleLength, title_fields},
      {"payment selection", PaymentSelectionDescriptor(), kPaymentSelectionLength,
       selection_fields},
      {"history text", HistoryTextDescriptor(), kTextRegisterLength, text_fields},
      {"link text", LinkTextDescriptor(), kTextRegisterLength, text_fields},
      {"cost centre", CostCentreDescriptor(), kCostCentreLength, cost_centre_fields},
      {"group dated entry", GroupDatedEntryDescriptor(), kGroupDatedEntryRecordLength,
       {{group_entry::kGroup, 2}, {group_entry::kFinalDigit, 1}, {group_entry::kSequence, 2},
        {group_entry::kDescription, 30}, {group_entry::kDate, 8},
        {group_entry::kObservation, 30}}},
      {"vehicle dated entry", VehicleDatedEntryDescriptor(), kVehicleDatedEntryRecordLength,
       {{vehicle_entry::kPlate, 9}, {vehicle_entry::kSequence, 2},
        {vehicle_entry::kDescription, 30}, {vehicle_entry::kUnused, 8},
        {vehicle_entry::kDate, 8}, {vehicle_entry::kObservation, 30}}},
      {"viewer setting", ViewerSettingDescriptor(), kViewerSettingRecordLength,
       {{viewer_setting::kExtension.offset, viewer_setting::kExtension.width},
        {viewer_setting::kDescription.offset, viewer_setting::kDescription.width},
        {viewer_setting::kProgramPath.offset, viewer_setting::kProgramPath.width}}},
      {"service", ServiceFileDescriptor(), kServiceRecordLength,
       {{service::kCode, service::kCodeWidth}, {service::kDescription, service::kDescriptionWidth},
        {70, 1}, {service::kHourType, service::kHourTypeWidth},
        {service::kStandardHours, service::kStandardHoursWidth}, {79, 38}}},
      {"hour type", HourTypeFileDescriptor(), kHourTypeRecordLength,
       {{hour_type::kCode, hour_type::kCodeWidth},
        {hour_type::kDescription, hour_type::kDescriptionWidth},
        {hour_type::kRate, hour_type::kRateWidth}, {44, 20}}},
      {"imported document", ImportedDocumentDescriptor(), kImportedDocumentLength,
       {{imported_document::kNumber, 6}, {imported_document::kIssuer, 14},
        {imported_document::kSituation, 1}}},
      {"supplier memory", SupplierMemoryDescriptor(), kSupplierMemoryLength,
       {{supplier_memory::kCode, 6}, {supplier_memory::kValue1, supplier_memory::kValue1Width},
        {supplier_memory::kValue2, supplier_memory::kValue2Width},
        {supplier_memory::kValue3, supplier_memory::kValue3Width}}},
      {"reversal candidate", ReversalCandidateDescriptor(), kReversalCandidateLength,
       {{candidate::kCode, candidate::kCodeWidth}, {candidate::kDate, 8},
        {candidate::kDaySequence, 2}, {candidate::kText, candidate::kTextWidth},
        {candidate::kMark, 1}}},
      {"vehicle financing", VehicleFinancingDescriptor(), kVehicleFinancingRecordLength,
       {{financing::kVehicle.offset, financing::kVehicle.width},
        {financing::kFixedAmount.offset, financing::kFixedAmount.width},
        {financing::kRatePerKmH.offset, financing::kRatePerKmH.width},
        {financing::kRatePerDay.offset, financing::kRatePerDay.width},
        {financing::kStartDate.offset, financing::kStartDate.width},
        {financing::kEndDate.offset, financing::kEndDate.width},
        {financing::kInitialKmH.offset, financing::kInitialKmH.width},
        {financing::kFinalKmH.offset, financing::kFinalKmH.width},
        {financing::kTotalKmH.offset, financing::kTotalKmH.width},
        {financing::kTotalDays.offset, financing::kTotalDays.width},
        {financing::kTotalAmount.offset, financing::kTotalAmount.width}}},
      {"vehicle rate", VehicleRateDescriptor(), kVehicleRateRecordLength,
       {{rate::kPlate.offset, rate::kPlate.width},
        {rate::kFirstPerKmH.offset, rate::kFirstPerKmH.width},
        {rate::kFirstPerDay.offset, rate::kFirstPerDay.width},
        {rate::kSecondPerKmH.offset, rate::kSecondPerKmH.width},
        {rate::kSecondPerDay.offset, rate::kSecondPerDay.width},
        {rate::kDriver.offset, rate::kDriver.width},
        {rate::kFurther1.offset, rate::kFurther1.width},
        {rate::kFurther2.offset, rate::kFurther2.width},
        {rate::kFurther3.offset, rate::kFurther3.width}}},
  };
}

// Walks each layout with next, the offset where the coming field has to start, and gathers the
// field bounds on the way. The keys are checked against these bounds, so the walk over the fields
// has to come first.
TEST(RecordLayouts, FieldsAddUpToTheRecordAndKeysLieInsideOnFieldBounds) {
  for (const Layout& l : Layouts()) {
    // A record resized in only one of the two places fails here, before its fields are looked at.
    EXPECT_EQ(l.descriptor.record_length, l.length) << l.name;
    // Start and end of each field. Fields {0, 2} and {2, 1} give 0, 2 and 3: a key part over bytes
    // 0 to 2 passes, since it may span several whole fields, and one that starts at 1 fails.
    std::set<int> bounds;
    int next = 0;
    for (const Span& f : l.fields) {
      EXPECT_EQ(f.offset, next) << l.name << ": gap or overlap before offset " << f.offset;
      // A width of 0 would leave next where it was, so the offset checks alone would not notice
      // such a field.
      EXPECT_GT(f.width, 0) << l.name << " at " << f.offset;
      bounds.insert(f.offset);
      // Taken from the field's own offset, not added up from the widths, so one gap is reported
      // once. For {0, 2}, {3, 1}, {4, 2} only offset 3 fails; a running sum of widths would also
      // blame offset 4 and the total.
      next = f.offset + f.width;
      // The end goes in as well, because the end of the last field is the start of no other, and a
      // key may reach up to it.
      bounds.insert(next);
    }
    // A missing last field has no successor whose offset could reveal it; only this comparison
    // does.
    EXPECT_EQ(next, l.length) << l.name << ": the fields do not add up to the record";
    for (std::size_t k = 0; k < l.descriptor.keys.size(); ++k) {
      const rf::KeyDef& key = l.descriptor.keys[k];
      // Without parts the loop below would check nothing and the key would pass. Being an ASSERT,
      // a failure here ends the whole test, so the layouts after this one are not looked at in
      // that run.
      ASSERT_FALSE(key.segments.empty()) << l.name << " key " << k;
      for (const rf::KeySegment& part : key.segments) {
        EXPECT_GE(part.offset, 0) << l.name << " key " << k;
        // The sum is the first byte behind the part, so it may equal the record length.
        EXPECT_LE(part.offset + part.length, l.length) << l.name << " key " << k << " leaves the record";
        EXPECT_TRUE(bounds.count(part.offset) && bounds.count(part.offset + part.length))
            << l.name << " key " << k << " cuts across a field";
      }
    }
    // A layout may come without keys, and keys[0] must not be touched then. Only the first key has
    // to be unique; the others may allow duplicates.
    if (!l.descriptor.keys.empty()) {
      EXPECT_FALSE(l.descriptor.keys[0].duplicates) << l.name << ": a prime key is unique";
    }
  }
}

// The same walk on the vehicle's field table alone, without the descriptor or the keys, so a
// failure here points at the table itself. An empty table leaves next at 0 and fails the last
// comparison.
TEST(VehiclesRecord, FieldsTileTheRecordInOrder) {
  int next = 0;
  for (const VehicleFieldKind& f : VehicleFields()) {
    EXPECT_EQ(f.field.offset, next) << "gap or overlap before offset " << f.field.offset;
    next = f.field.offset + f.field.width;
  }
  EXPECT_EQ(next, kVehicleRecordLength);
}

TEST(VehiclesRecord, NewRecordHasDigitsZeroAndTextBlank) {
  // The filler is neither a blank nor a zero, so a byte that InitNewVehicle leaves unwritten in a
  // compared range cannot pass for an initialised one.
  std::string rec(kVehicleRecordLength, '?');
  InitNewVehicle(rec.data());
  EXPECT_EQ(rec.substr(0, 38), std::string(38, ' '));          // plate, fleet number, description
  EXPECT_EQ(rec.substr(38, 3), "000");                         // mechanics code
  EXPECT_EQ(rec.substr(41, 30), std::string(30, ' '));
  EXPECT_EQ(rec.substr(318, 8), "00000000");                   // acquisition date
  // From here the compared ranges join up to the end of the record: 339, 340, 367, 378, 380, 447
  // and 507, whose 35 bytes end at 542. A field that changes between digits and text has to move
  // from one range to its neighbour.
  EXPECT_EQ(rec.substr(339, 1), "0");                          // meter mode
  EXPECT_EQ(rec.substr(340, 27), std::string(27, ' '));
  EXPECT_EQ(rec.substr(367, 11), std::string(11, '0'));
  EXPECT_EQ(rec.substr(378, 2), "  ");
  EXPECT_EQ(rec.substr(380, 67), std::string(67, '0'));         // km|h data and counts
  EXPECT_EQ(rec.substr(447, 60), std::string(60, ' '));         // traffic office, company
  EXPECT_EQ(rec.substr(507, 35), std::string(35, '0'));         // indexed cost to month
}

// Pins the keys as numbers, where the layout test only asks that they fall on field bounds: a key
// moved to another whole field would pass there and fail here.
TEST(VehiclesRecord, DescriptorKeys) {
  const rf::FileDescriptor d = VehicleFileDescriptor();
  EXPECT_EQ(d.record_length, 542);
  // Has to be an ASSERT: the lines below index up to keys[2], which must exist.
  ASSERT_EQ(d.keys.size(), 3u);
  EXPECT_EQ(d.keys[0].segments[0].offset, 0);
  EXPECT_EQ(d.keys[0].length(), 9);
  EXPECT_FALSE(d.keys[0].duplicates);
  EXPECT_EQ(d.keys[1].segments[0].offset, 9);
  EXPECT_FALSE(d.keys[1].duplicates);
  // The third key covers bytes 18 to 37, the last 20 of the 38 bytes of text that open the record.
  // It is the one vehicle key that admits equal values.
  EXPECT_EQ(d.keys[2].segments[0].offset, 18);
  EXPECT_EQ(d.keys[2].length(), 20);
  EXPECT_TRUE(d.keys[2].duplicates);
  EXPECT_TRUE(d.has_status_item);
}

// Literal numbers again, so that a change to a constant in the header cannot move the keys or
// these fields unnoticed.
TEST(VehiclesPostingRecord, DescriptorKeys) {
  const rf::FileDescriptor d = PostingFileDescriptor();
  EXPECT_EQ(d.record_length, 252);
  ASSERT_EQ(d.keys.size(), 2u);
  EXPECT_EQ(d.keys[0].length(), 39);
  EXPECT_FALSE(d.keys[0].duplicates);
  // The second key takes the 20 bytes behind the 9 of the plate and so ends at 29, where the date
  // begins. Many postings can share its value, hence the duplicates.
  EXPECT_EQ(d.keys[1].segments[0].offset, 9);
  EXPECT_EQ(d.keys[1].length(), 20);
  EXPECT_TRUE(d.keys[1].duplicates);
  // The fields the batch recalculation reads sit where the posting run puts them.
  EXPECT_EQ(posting::kDate.offset, 29);
  EXPECT_EQ(posting::kType.offset, 40);
  EXPECT_EQ(posting::kReading.offset, 43);
  EXPECT_EQ(posting::kQuantity.offset, 70);
  // The user is the last field: its end is the record length, 252.
  EXPECT_EQ(posting::kUser.offset + posting::kUser.width, kPostingRecordLength);
}

}  // namespace
}  // namespace qv::records

namespace qv::records {
namespace {

// The CPF/CNPJ number of a text: its digits from the right, at most 14,
// zero-filled; nothing else in the text counts.
TEST(PersonRecord, DocumentDigitsTakeTheLast14DigitsFromTheRight) {
  // For "AB 1 C 2" the 2 goes to the last place and the 1 to the place before it, with twelve
  // zeros in front: letters and blanks between digits are passed over and do not end the number.
  struct Case {
    const char* text;
    const char* number;
  } cases[] = {
      {"12.345.678/0001-95", "12345678000195"},  // a CNPJ with its punctuation
      {"123.456.789-09", "00012345678909"},      // a CPF: three leading zeros
      {"", "00000000000000"},                     // no digit: 14 zeros
      {"SEM DOCUMENTO", "00000000000000"},
      {"12", "00000000000012"},                   // fewer digits than a CPF
      {"1234567890123456", "34567890123456"},     // more than 14: the last 14
      {"AB 1 C 2", "00000000000012"},
  };
  for (const Case& c : cases) {
    // Exactly 14 bytes and no terminator, so the comparison below has to give the length itself.
    char out[14];
    PersonDocumentDigits(c.text, out);
    EXPECT_EQ(std::string(out, 14), c.number) << c.text;
  }
}

// The array is not filled beforehand and all of it is compared, so NewPersonRecord has to write
// each byte, the blanks included.
TEST(PersonRecord, NewPersonHasTheCodeTypeTwoAndZerosInItsDigitFields) {
  char rec[kPersonRecordLength];
  NewPersonRecord(rec, "000042");
  // The expected record starts all blank and the digit fields are laid over it; a new digit field
  // in the record needs its own line here.
  std::string expected(kPersonRecordLength, ' ');
  expected.replace(0, 6, "000042");
  expected.replace(6, 14, std::string(14, '0'));
  expected.replace(142, 8, std::string(8, '0'));
  expected.replace(206, 8, std::string(8, '0'));
  // Two one-byte values side by side: '2' at 214 and '1' at 215. They stand between the zeros of
  // 206 to 213 and those of 216 to 224.
  expected.replace(214, 2, "21");
  expected.replace(216, 8, std::string(8, '0'));
  expected.replace(224, 1, "0");
  EXPECT_EQ(std::string(rec, kPersonRecordLength), expected);
}

}  // namespace
}  // namespace qv::records
