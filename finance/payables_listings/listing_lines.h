// The lines of the payables listings and of the payables export, built from
// a title (154 bytes, dates YYYYMMDD) and the texts read for it. Every line
// is Windows-1252 bytes; print lines are 132 characters (the spool drops the
// trailing blanks), the export line 296 (the file drops them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/print_spool/print_spool.h"

namespace qvmap06 {

inline constexpr int kLineWidth = 132;

// The texts of one title, each blank when its record is not on file.
struct TitleTexts {
  std::string history = std::string(30, ' ');
  std::string link = std::string(30, ' ');
  std::string supplier = std::string(40, ' ');   // the person's name
  std::string document = std::string(18, ' ');   // CPF/CNPJ as displayed
  std::string refs[3] = {std::string(30, ' '), std::string(30, ' '), std::string(30, ' ')};
  std::string cost_centres[3] = {std::string(30, ' '), std::string(30, ' '), std::string(30, ' ')};
  // The codes as they print: the supplier's (ZZZ.ZZ9) and the three cost
  // centres' (Z.ZZ.ZZ.ZZ.ZZ9).
  std::string supplier_code;
  std::string cost_centre_codes[3];
  bool supplier_on_file = false;
  bool cost_centre_on_file[3] = {false, false, false};
};

// Amounts in cents. A total keeps 14 digits, as its item does.
inline constexpr std::int64_t kTotalModulus = 100000000000000;

std::string EditedAmount(std::string_view digits11);        // ZZZ.ZZZ.ZZ9,99
std::string EditedTotal(std::int64_t cents);                // ZZZ.ZZZ.ZZZ.ZZ9,99
std::string EditedTitleNumber(std::string_view digits6);    // ZZZ.ZZ9
std::string EditedCostCentreCode(std::string_view code10);  // Z.ZZ.ZZ.ZZ.ZZ9
std::string LongDateText(std::string_view yyyymmdd);        // DD/MM/YYYY

// A cost-centre reference: the edited code (14), a blank, the first 15
// characters of the description (30); blank when the description is blank.
std::string Reference(std::string_view edited_code, std::string_view description30);

// Listing by posting and listing by cost centre: the detail line with the
// amount given (11 digits), under the headings of ListingPageHeader.
std::string DetailLine(const char* title, const TitleTexts& texts, std::string_view amount11);
// The second line of the listing by posting; empty when there is none.
std::string SecondLine(const TitleTexts& texts);
// The headings line of ListingPageHeader.
std::string PostingHeadings();

// A totals line: `lead` (12 characters), then the sums and their balance.
// The balance letter is "D" when debits are above credits, else "C".
std::string TotalsLine(std::string_view lead, std::int64_t debits, std::int64_t credits);

// The export's header (UTF-8 converted) and one title's line.
std::string ExportHeader();
std::string ExportLine(const char* title, const TitleTexts& texts, std::string_view amount11);

// The detailed listing (kind 2): the title's block, lines 1 to 4, then the
// reference line of a cost-centre slot, each written into the blank line
// area of the spool.
void DetailedLine1(qv::common::PrintLine& line, const char* title);
void DetailedLine2(qv::common::PrintLine& line, const char* title);
void DetailedLine3(qv::common::PrintLine& line, const char* title, const TitleTexts& texts);
void DetailedLine4(qv::common::PrintLine& line, const char* title, const TitleTexts& texts);
void DetailedReference(qv::common::PrintLine& line, const char* title, int slot, const TitleTexts& texts);
std::string DetailedTotals(std::int64_t debits, std::int64_t credits);

// The supplier listing (kind 3): a title's line, written into the blank line
// area of the spool, and the headings.
void SupplierLine(qv::common::PrintLine& line, const char* title, const TitleTexts& texts);
std::string SupplierHeading(const char* title, const TitleTexts& texts);
std::string SupplierHeadings();

// The forecast.
std::string ForecastPageLine(int page, std::string_view report_date_ddmmyyyy);
std::string ForecastLine(const TitleTexts& texts, std::string_view amount11);

}  // namespace qvmap06
