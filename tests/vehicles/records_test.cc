// The vehicle and posting record layouts: every byte of the vehicle record
// belongs to one field, and the files open with the keys their owners give.
#include <gtest/gtest.h>

#include <string>

#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"

namespace qv::records {
namespace {

TEST(VehiclesRecord, FieldsTileTheRecordInOrder) {
  int next = 0;
  for (const VehicleFieldKind& f : VehicleFields()) {
    EXPECT_EQ(f.field.offset, next) << "gap or overlap before offset " << f.field.offset;
    next = f.field.offset + f.field.width;
  }
  EXPECT_EQ(next, kVehicleRecordLength);
}

TEST(VehiclesRecord, NewRecordHasDigitsZeroAndTextBlank) {
  std::string rec(kVehicleRecordLength, '?');
  InitNewVehicle(rec.data());
  EXPECT_EQ(rec.substr(0, 38), std::string(38, ' '));          // plate, fleet number, description
  EXPECT_EQ(rec.substr(38, 3), "000");                         // mechanics code
  EXPECT_EQ(rec.substr(41, 30), std::string(30, ' '));
  EXPECT_EQ(rec.substr(318, 8), "00000000");                   // acquisition date
  EXPECT_EQ(rec.substr(339, 1), "0");                          // meter mode
  EXPECT_EQ(rec.substr(340, 27), std::string(27, ' '));
  EXPECT_EQ(rec.substr(367, 11), std::string(11, '0'));
  EXPECT_EQ(rec.substr(378, 2), "  ");
  EXPECT_EQ(rec.substr(380, 67), std::string(67, '0'));         // km|h data and counts
  EXPECT_EQ(rec.substr(447, 60), std::string(60, ' '));         // traffic office, company
  EXPECT_EQ(rec.substr(507, 35), std::string(35, '0'));         // indexed cost to month
}

TEST(VehiclesRecord, DescriptorKeys) {
  const rf::FileDescriptor d = VehicleFileDescriptor();
  EXPECT_EQ(d.record_length, 542);
  ASSERT_EQ(d.keys.size(), 3u);
  EXPECT_EQ(d.keys[0].segments[0].offset, 0);
  EXPECT_EQ(d.keys[0].length(), 9);
  EXPECT_FALSE(d.keys[0].duplicates);
  EXPECT_EQ(d.keys[1].segments[0].offset, 9);
  EXPECT_FALSE(d.keys[1].duplicates);
  EXPECT_EQ(d.keys[2].segments[0].offset, 18);
  EXPECT_EQ(d.keys[2].length(), 20);
  EXPECT_TRUE(d.keys[2].duplicates);
  EXPECT_TRUE(d.has_status_item);
}

TEST(VehiclesPostingRecord, DescriptorKeys) {
  const rf::FileDescriptor d = PostingFileDescriptor();
  EXPECT_EQ(d.record_length, 252);
  ASSERT_EQ(d.keys.size(), 2u);
  EXPECT_EQ(d.keys[0].length(), 39);
  EXPECT_FALSE(d.keys[0].duplicates);
  EXPECT_EQ(d.keys[1].segments[0].offset, 9);
  EXPECT_EQ(d.keys[1].length(), 20);
  EXPECT_TRUE(d.keys[1].duplicates);
  // The fields the batch recalculation reads sit where the posting run puts them.
  EXPECT_EQ(posting::kDate.offset, 29);
  EXPECT_EQ(posting::kType.offset, 40);
  EXPECT_EQ(posting::kReading.offset, 43);
  EXPECT_EQ(posting::kQuantity.offset, 70);
  EXPECT_EQ(posting::kUser.offset + posting::kUser.width, kPostingRecordLength);
}

}  // namespace
}  // namespace qv::records
