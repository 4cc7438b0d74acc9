// PayablesReportScreen: the 343-byte data block of the payables listings'
// form, as the form and QVMAP06 exchange it. Offsets from 0; the widths are
// the fields'. Dates are typed DDMMYYYY; an include flag drops its titles
// only when it is "0"; every bound is inclusive and all zeros switch an
// upper bound off.
#pragma once

namespace qvmap06::block {

struct Field {
  int offset;
  int width;
};

inline constexpr int kLength = 343;
inline constexpr int kDataBlockVersion = 106;
inline constexpr char kLeaveCode = 'F';
inline constexpr char kShowAgain = 'C';

inline constexpr Field kAction{0, 1};
inline constexpr Field kMessage{1, 60};
inline constexpr Field kUnused61{61, 1};
inline constexpr Field kDateSubtotals{62, 1};
inline constexpr Field kSubtotalGap{63, 2};
inline constexpr Field kExportFileName{65, 80};
inline constexpr Field kHistoryFrom{145, 4};
inline constexpr Field kHistoryTo{149, 4};
inline constexpr Field kSelectionCode{153, 4};
inline constexpr Field kSelectionItem{157, 4};
inline constexpr Field kCostCentreFrom{161, 10};
inline constexpr Field kCostCentreTo{171, 10};
inline constexpr Field kSupplierFrom{181, 6};
inline constexpr Field kSupplierTo{187, 6};
inline constexpr Field kIssueFrom{193, 8};
inline constexpr Field kIssueTo{201, 8};
inline constexpr Field kNumberFrom{209, 6};
inline constexpr Field kNumberTo{215, 6};
inline constexpr Field kDueFrom{221, 8};
inline constexpr Field kDueTo{229, 8};
inline constexpr Field kPaymentFrom{237, 8};
inline constexpr Field kPaymentTo{245, 8};
inline constexpr Field kIncludeCredits{253, 1};
inline constexpr Field kIncludeDebits{254, 1};
inline constexpr Field kReportOrder{255, 1};
inline constexpr Field kIncludePaid{256, 1};
inline constexpr Field kIncludeFlagged{257, 1};
inline constexpr Field kIncludeUnflagged{258, 1};
inline constexpr Field kIncludeOpen{259, 1};
inline constexpr Field kUnused260{260, 1};
inline constexpr Field kUseTitleAmount{261, 1};
inline constexpr Field kReportKind{262, 1};
inline constexpr Field kReportTitle{263, 80};

}  // namespace qvmap06::block
