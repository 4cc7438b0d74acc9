// The rules of one payables listing run, apart from the form and the files:
// the options read from the data block, the ordering a kind forces, where
// the titles file is positioned, the record filter and the link-code
// selection switch, and the short date of the listings.
//
// Date bounds: the block keeps them as typed (DDMMYYYY); ReadOptions turns
// them into YYYYMMDD working values of the run, so a second run with the
// same block lists the same titles.
#pragma once

#include <string>
#include <string_view>

namespace qvmap06 {

// Every option of one run, taken from the data block; dates YYYYMMDD.
struct ReportOptions {
  char kind = '0';
  char order = '0';  // after the kind's forcing (AdjustedOrder)
  bool date_subtotals = false;
  int subtotal_gap = 0;
  std::string export_file;  // 80 characters as typed; all blanks: none
  std::string history_from = "0000", history_to = "0000";
  std::string selection_code = "0000", selection_item = "0000";
  std::string cost_centre_from = "0000000000", cost_centre_to = "0000000000";
  std::string supplier_from = "000000", supplier_to = "000000";
  std::string issue_from = "00000000", issue_to = "00000000";
  std::string number_from = "000000", number_to = "000000";
  std::string due_from = "00000000", due_to = "00000000";
  std::string payment_from = "00000000", payment_to = "00000000";
  char include_credits = '0', include_debits = '0', include_paid = '0',
       include_flagged = '0', include_unflagged = '0', include_open = '0';
  bool use_title_amount = false;
  std::string report_title;  // 80 characters
};

// The options of the block (343 bytes). The block itself is not changed.
ReportOptions ReadOptions(const char* block);

// Kind "5" (and any kind not 1 to 4) reads by due date, "3" by supplier;
// the others keep the order chosen.
char AdjustedOrder(char kind, char order);
// The forecast is every kind that is not "1" to "4".
bool IsForecast(char kind);

// Where the titles file is positioned for an ordering: the key, the field's
// offset in the title and the start value (first key not less than it).
struct Position {
  int key;
  int offset;
  std::string value;
};
Position StartOf(const ReportOptions& o);

// TitleFilter's answer for one title (154 bytes).
enum class FilterResult { kReport, kSkip, kEndOfRange };
FilterResult TitleFilter(const char* title, const ReportOptions& o);

// Either selection item not "0000" switches the link-code selection on.
bool SelectionOn(const ReportOptions& o);

// A YYYYMMDD date as DD/MM/YY, the characters as they stand.
std::string ShortDateText(std::string_view yyyymmdd);

}  // namespace qvmap06
