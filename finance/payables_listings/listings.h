// The five payables listings, each written to the print spool and handed to
// the print program; the listing by posting also writes its export.
//
// A listing is entered with the data files open for input and, but for the
// listing by cost centre, the titles file positioned on the ordering's key
// (PositionTitles). It reads the titles sequentially on that key; a read
// answered by any status other than a class-"0" one ends the reading as at
// end of file. A keyed read of a person, history, link or cost centre that
// is not a class-"0" read gives blank texts, never an earlier title's; a
// register that did not open therefore gives blank texts, and a titles
// file that did not open gives an empty listing.
//
// Every listing reads each register record and each link code of the
// selection once per run (the run's memo): a listing sees the registers as
// they stood when it first needed each record, as a run may under the
// shared-files rule. The listing by cost centre likewise reads the titles
// once, at its first cost centre, and lists every cost centre from what it
// kept.
#pragma once

#include <map>
#include <unordered_map>
#include <string>
#include <utility>

#include "common/print_spool/print_spool.h"
#include "finance/payables_listings/listing_lines.h"
#include "finance/payables_listings/report_rules.h"
#include "common/file_status/file_status.h"
#include "platform/recfile/recfile.h"

namespace qvmap06 {

struct ListingFiles {
  qv::rf::RecordFile* titles;
  qv::rf::RecordFile* persons;
  qv::rf::RecordFile* histories;
  qv::rf::RecordFile* links;
  qv::rf::RecordFile* cost_centres;
  qv::rf::RecordFile* selection;  // the link-code work file
};

// What a run has read by key: the answers of the register reads, by file
// and key; the texts of the titles met, by their six codes (history, link,
// supplier, three cost centres), emptied when they grow past a few thousand;
// and the selection's answer for each link code; `codes` is the room the
// six codes of a title are gathered in.
struct RegisterMemo {
  std::map<std::pair<const qv::rf::RecordFile*, std::string>, std::string> reads;
  std::unordered_map<std::string, TitleTexts> texts;
  std::string codes;
  std::map<std::string, bool> selected;
};

struct ListingRun {
  ListingFiles files;
  ReportOptions options;
  char report_date[8];  // DDMMYYYY, taken at start-up
  RegisterMemo memo = {};
  // The passes over the titles and cost centres: a failure of the file
  // ends the listing, and the program then names it.
  qv::common::ReadPass pass = {};
};

// Positions the titles file for the run's ordering; false when no key is at
// or after the start value (no listing, no message).
bool PositionTitles(const ListingRun& run, qv::rf::RecordFile& titles);

// The texts of a title, each register record read once per run; valid
// until the next call.
const TitleTexts& RunTexts(ListingRun& run, const char* title);

// The link-code selection lets the title through (each code looked up once
// per run).
bool Selected(ListingRun& run, const char* title);

// What happened to the export of the listing by posting.
enum class ExportOutcome { kNone, kWritten, kFailed };

// Each listing writes the open spool and leaves it open; the caller hands
// it on.
ExportOutcome ListingByPosting(ListingRun& run, qv::common::PrintSpool& spool);
void DetailedListing(ListingRun& run, qv::common::PrintSpool& spool);
void SupplierListing(ListingRun& run, qv::common::PrintSpool& spool);
void CostCentreListing(ListingRun& run, qv::common::PrintSpool& spool);
void ForecastListing(ListingRun& run, qv::common::PrintSpool& spool);

}  // namespace qvmap06
