// PayableTitleRecord: one bill the fleet office owes (a title), in
// \QV\DTA\QVMAN15.DTA under the data root (select name MOVIMENTO). The title
// entry QVMAP01 numbers, stores, alters and deletes titles; the settlement
// QVMAP04 writes their payment; the payables listings only read them.
//
// 154 bytes, indexed; keys (all compared as characters):
//   0 TitleNumber (0, 6) unique, prime
//   1 DocumentNumber (12, 8) duplicates
//   2 SupplierCode (6, 6) duplicates
//   3 DueDate (34, 8) duplicates
//   4 IssueDate (26, 8) duplicates
//   5 PaymentDate (42, 8) duplicates
// Dates are YYYYMMDD in the file (zeros: none) and DDMMYYYY on the forms;
// amounts are 9(9)V99.
//
// A placeholder title reserves a number that a running entry has not stored
// yet: 154 "0", the number, and "9999999999" as CostCentre1, by which alone
// it is recognised (payable_numbering.h).
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kPayableTitleLength = 154;
inline constexpr char kPayableTitleFileSuffix[] = "\\QV\\DTA\\QVMAN15.DTA";
inline constexpr char kPayableTitleSelectName[] = "MOVIMENTO";

namespace title {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kNumber{0, 6};             // 9(6)
inline constexpr Field kSupplier{6, 6};           // 9(6), a person code
inline constexpr Field kDocument{12, 8};          // X(8)
inline constexpr Field kInstallment{20, 6};       // X(6)
inline constexpr Field kIssueDate{26, 8};
inline constexpr Field kDueDate{34, 8};
inline constexpr Field kPaymentDate{42, 8};       // zeros while unpaid
inline constexpr Field kAmount{50, 11};           // 9(9)V99
inline constexpr Field kPaidAmount{61, 11};       // 9(9)V99
inline constexpr Field kStatus{72, 1};            // "A" open, "P" paid
inline constexpr Field kCostCentre1{73, 10};
inline constexpr Field kCostCentre1Amount{83, 11};
inline constexpr Field kCostCentre2{94, 10};
inline constexpr Field kCostCentre2Amount{104, 11};
inline constexpr Field kCostCentre3{115, 10};
inline constexpr Field kCostCentre3Amount{125, 11};
inline constexpr Field kHistory{136, 4};          // 9(4), a HistoryTextRecord code
inline constexpr Field kLink{140, 4};             // 9(4), a LinkTextRecord code
inline constexpr Field kReserved144{144, 1};      // held for the form
inline constexpr Field kNature{145, 1};           // "D" debit, "C" credit
inline constexpr Field kSelection{146, 1};        // "0" or "1"
inline constexpr Field kReserved147{147, 7};      // held for the form

// The cost-centre code and amount fields, in order.
inline constexpr Field kCostCentres[3] = {kCostCentre1, kCostCentre2, kCostCentre3};
inline constexpr Field kCostCentreAmounts[3] = {kCostCentre1Amount, kCostCentre2Amount,
                                                kCostCentre3Amount};

// Alternate keys, numbered as every program starts a read on them.
inline constexpr int kKeyNumber = 0;
inline constexpr int kKeyDocument = 1;
inline constexpr int kKeySupplier = 2;
inline constexpr int kKeyDueDate = 3;
inline constexpr int kKeyIssueDate = 4;
inline constexpr int kKeyPaymentDate = 5;

inline constexpr char kPlaceholderMark[] = "9999999999";
inline constexpr char kLastNumber[] = "999999";
inline constexpr char kNoNumber[] = "000000";
inline constexpr char kNoDate[] = "00000000";
inline constexpr char kOpen = 'A';
inline constexpr char kPaid = 'P';
}  // namespace title

rf::FileDescriptor PayableTitleDescriptor();

// The placeholder of a reserved number: 154 "0", the number, the mark.
void PlaceholderTitle(char* rec, std::string_view number6);
bool IsPlaceholderTitle(const char* rec);

// A title image as a form starts it: every digit field "0", DocumentNumber,
// InstallmentText, TitleStatus and EntryNature blank.
void StartingTitleImage(char* rec);
// A new title for a number: every byte "0" but the number, TitleStatus "A",
// EntryNature "D", DocumentNumber and InstallmentText blank.
void NewTitleImage(char* rec, std::string_view number6);

// The three dates turned between the file's YYYYMMDD and the forms'
// DDMMYYYY by moving their digits; nothing is checked.
void TitleDatesToForm(char* rec);
void TitleDatesToFile(char* rec);
// One date field, either way.
void DateToForm(const char* yyyymmdd, char* ddmmyyyy);
void DateToFile(const char* ddmmyyyy, char* yyyymmdd);

bool IsZeroField(const char* rec, title::Field f);

}  // namespace qv::records
