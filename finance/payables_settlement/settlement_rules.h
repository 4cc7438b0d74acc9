// The rules of the settlement and the payment run: the search fields as
// plain values, the key the first filled one chooses, where a pass ends,
// which titles it passes over, the payment-date rules and the work record.
// No form call and no data-block offset here.
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qvmap04 {

// The search fields; dates as YYYYMMDD, zeros for none.
struct Filters {
  std::string number = "000000";
  std::string document = "        ";
  std::string supplier = "000000";
  std::string amount = "00000000000";
  std::string cost_centre = "0000000000";
  std::string issue = "00000000";
  std::string due = "00000000";
  std::string link = "0000";
};

enum class SearchMode { kNumber, kDocument, kSupplier, kIssueDate, kDueDate, kAll };
enum class Pass { kBrowse, kPaymentRun };

// The first filled field, in the order number, document, supplier, issue
// date, due date.
SearchMode ChooseMode(const Filters& f);

// Where a pass starts: the key, the value put into the record area at that
// key's place, and the relation. The browse starts "not less" on dates; the
// payment run "equal" on every key.
struct Position {
  int key;
  int offset;
  std::string value;
  qv::rf::Relation relation;
};
Position StartOf(SearchMode mode, const Filters& f, Pass pass);

// True when the title read ends the pass (another value of the key it
// started equal on).
bool EndsPass(SearchMode mode, const Filters& f, Pass pass, const char* title);

// True when the pass leaves the title out, tested in their order.
bool PassesOver(SearchMode mode, const Filters& f, Pass pass, const char* title);

// A pass that reads without locks takes a title it would keep (`seen`) only
// as read again under its lock (`now`): true when `now` still stands where
// `seen` stood on the pass's key, and the pass would still keep it.
bool StillKept(SearchMode mode, const Filters& f, Pass pass, const Position& at,
               const char* seen, const char* now);

// A single title is settled only on its due date, and not before the day
// the program started.
bool SingleDateAccepted(const std::string& payment, const std::string& start_date,
                        const char* title);
// A payment run settles any marked title when its date is the start day or
// later; a back-dated run only the titles due on its date.
bool RunDateSettles(const std::string& run_date, const std::string& start_date,
                    const char* title);

// The three fields a settlement changes.
void SettleRecord(char* title, const std::string& payment_date, const char* paid11);

// The work record of a selected title: the supplier name (30, blanks when
// not on file) and the link text (20, likewise).
void BuildWorkRecord(char* work, const char* title, const char* supplier_name30,
                     const char* link_text20);

}  // namespace qvmap04
