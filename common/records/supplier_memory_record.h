// SupplierMemoryRecord: the three values that the installment posting
// library QVMAP05A last handed back for a supplier, kept by the invoice
// payables import QVMAP05 so that the supplier's next document starts with
// them; \QV\DTA\QVMAN21.DTA under the data root (select name MEMORIA),
// created empty at the program's start when missing.
//
// 24 bytes, indexed, prime key (0, 6) unique, no alternate key; all digits:
//   0   9(6)  person code of the supplier
//   6   9(4)  first value
//   10  9(4)  second value
//   14  9(10) third value
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kSupplierMemoryLength = 24;
inline constexpr char kSupplierMemorySuffix[] = "\\QV\\DTA\\QVMAN21.DTA";

namespace supplier_memory {
inline constexpr int kCode = 0;
inline constexpr int kValue1 = 6;
inline constexpr int kValue1Width = 4;
inline constexpr int kValue2 = 10;
inline constexpr int kValue2Width = 4;
inline constexpr int kValue3 = 14;
inline constexpr int kValue3Width = 10;
}  // namespace supplier_memory

rf::FileDescriptor SupplierMemoryDescriptor();

}  // namespace qv::records
