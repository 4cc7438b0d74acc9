// ServiceItemRecord: one part or supply that a service uses, with its
// quantity, in \QV\DTA\QVMAN07.DTA under the data root (select name RELACAO).
// The parts-per-service register QVMAN33 writes it; the maintenance forecast
// reads it.
//
// 50 bytes, indexed:
//   0 service and item (0, 40) unique, prime: the service code (20), then
//     the item code (20), so a service's items follow in item-code order
//   1 item code       (20, 20) duplicates
//   40 9(6)V9(4) quantity the service uses (2,5 is 0000025000)
// An item removed from the item register keeps its records here.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kServiceItemRecordLength = 50;
inline constexpr char kServiceItemFileSuffix[] = "\\QV\\DTA\\QVMAN07.DTA";
inline constexpr char kServiceItemSelectName[] = "RELACAO";

namespace service_item {
inline constexpr int kService = 0;
inline constexpr int kServiceWidth = 20;
inline constexpr int kItem = 20;
inline constexpr int kItemWidth = 20;
inline constexpr int kKeyWidth = 40;
inline constexpr int kQuantity = 40;  // 9(6)V9(4)
inline constexpr int kQuantityWidth = 10;
}  // namespace service_item

// Indexed, 50 bytes, the two keys above, with a status item.
rf::FileDescriptor ServiceItemDescriptor();

}  // namespace qv::records
