// The blocks of one NF-e invoice that cross a call: the item row that the
// invoice stock import QVMANX1 hands its pick dialog QVMANX2, and the totals
// and tax blocks that it hands the payables library QVMAN18. None is stored
// in a file; each lives for one call of QVMANX1.
//
// Numbers are unsigned digit fields with implied decimals (9(6)V999 = 6
// integer and 3 decimal digits) except ChargeShare, which carries its sign in
// the last digit ("p" to "y" for a negative 0 to 9). Gaps hold blanks.
#pragma once

namespace qv::records {

// InvoiceItemRow: 382 bytes, one item of the invoice; 400 of them make the
// invoice's item table.
inline constexpr int kInvoiceItemRowLength = 382;
inline constexpr int kInvoiceItemRows = 400;

namespace invoice_row {
inline constexpr int kEan = 0;                  // 9(13)
inline constexpr int kEanWidth = 13;
inline constexpr int kRegisterCode = 13;        // X(20), the matched item's code
inline constexpr int kSupplierCode = 33;        // X(20), the issuer's code (cProd)
inline constexpr int kCodeWidth = 20;
inline constexpr int kDescription = 53;         // X(50); blank ends the items
inline constexpr int kDescriptionWidth = 50;
inline constexpr int kUnit = 103;               // X(5)
inline constexpr int kUnitWidth = 5;
inline constexpr int kQuantity = 108;           // 9(6)V999
inline constexpr int kUnitPrice = 117;          // 9(6)V999
inline constexpr int kProductValue = 126;       // 9(6)V999
inline constexpr int kCostedMark = 135;         // X
inline constexpr int kUnitsPerPurchaseUnit = 136;  // 9(6)V9999
inline constexpr int kIcmsSituationCode = 146;  // X(2)
inline constexpr int kIcmsBase = 148;           // 9(6)V999
inline constexpr int kIcmsBaseReduction = 157;  // 9(3)V99
inline constexpr int kStBaseReduction = 162;    // 9(3)V99
inline constexpr int kOtherPerUnit = 167;       // 9(6)V99
inline constexpr int kIcmsRate = 175;           // 9(3)V99
inline constexpr int kIcmsPerUnit = 180;        // 9(6)V999
inline constexpr int kStMargin = 189;           // 9(3)V999
inline constexpr int kStBase = 195;             // 9(6)V99
inline constexpr int kStRate = 203;             // 9(3)V99
inline constexpr int kStPerUnit = 208;          // 9(6)V99
inline constexpr int kIpiBase = 216;            // 9(6)V99
inline constexpr int kIpiRate = 224;            // 9(3)V99
inline constexpr int kIpiPerUnit = 229;         // 9(6)V999
inline constexpr int kPisBase = 238;            // 9(6)V99
inline constexpr int kPisRate = 246;            // 9(3)V99
inline constexpr int kPisPerUnit = 251;         // 9(6)V999
inline constexpr int kCofinsBase = 260;         // 9(6)V99
inline constexpr int kCofinsRate = 268;         // 9(3)V99
inline constexpr int kCofinsPerUnit = 273;      // 9(6)V999
inline constexpr int kDiscountPerUnit = 282;    // 9(6)V999
inline constexpr int kItemTextLine = 291;       // X(90), the line the item grid shows
inline constexpr int kItemTextWidth = 90;
inline constexpr int kImportMark = 381;         // "1" kept, "0" left out
}  // namespace invoice_row

// A row before reading: every byte "0", then the codes, the description and
// the text line blank.
void InitialInvoiceItemRow(char* row);

// InvoiceTotalsBlock: 112 bytes, QVMAN18's second item.
inline constexpr int kInvoiceTotalsBlockLength = 112;
namespace invoice_totals {
inline constexpr int kInvoiceTotal = 0;         // 9(9)V99 (vNF)
inline constexpr int kFreight = 16;             // 9(6)V99 each, to 56
inline constexpr int kInsurance = 24;
inline constexpr int kOtherCharges = 32;        // netted at the end of reading
inline constexpr int kItemsOtherCharges = 40;
inline constexpr int kDiscount = 48;            // netted at the end of reading
inline constexpr int kItemsDiscounts = 56;
inline constexpr int kChargeWidth = 8;
inline constexpr int kChargeShare = 64;         // S9(6)V99
inline constexpr int kItemValueShare = 72;      // 9V9999
inline constexpr int kInvoiceUnitCost = 80;     // 9(6)V9999
inline constexpr int kIssuerId = 96;            // 9(14), CNPJ or CPF
inline constexpr int kIssuerIdWidth = 14;
}  // namespace invoice_totals

// InvoiceTaxBlock: 176 bytes, QVMAN18's fourth item.
inline constexpr int kInvoiceTaxBlockLength = 176;
namespace invoice_tax {
inline constexpr int kZeros = 0;                // 9(6), always zeros
inline constexpr int kIssuerIe = 8;             // X(18)
inline constexpr int kIeWidth = 18;
inline constexpr int kIcmsBase = 32;            // 9(9)V99 every 16 bytes
inline constexpr int kIcms = 48;
inline constexpr int kStBase = 64;
inline constexpr int kSt = 80;
inline constexpr int kProducts = 96;
inline constexpr int kIpi = 112;
inline constexpr int kImportTax = 128;
inline constexpr int kPis = 144;
inline constexpr int kCofins = 160;
inline constexpr int kTotalWidth = 11;
}  // namespace invoice_tax

// The blocks before reading: digit fields zeros, gaps and the IE blank.
void InitialInvoiceTotalsBlock(char* block);
void InitialInvoiceTaxBlock(char* block);

}  // namespace qv::records
