// The page header and the totals block that the listings by posting and by
// cost centre share (ListingPageHeader, ListingTotals), with their line
// counter and the four sums, and the small helpers of every listing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/print_spool/page_header.h"
#include "common/records/payable_title_record.h"
#include "finance/payables_listings/listings.h"

namespace qvmap06 {

using qv::common::PrintSpool;

// A field of a title.
inline std::string_view Of(const char* title, qv::records::title::Field f) {
  return {title + f.offset, static_cast<std::size_t>(f.width)};
}

inline bool IsZero(std::string_view v) { return v.find_first_not_of('0') == std::string_view::npos; }

// An 11-digit amount in cents.
std::int64_t Cents(std::string_view digits11);

// TitleAmount when the run takes the title amount, else PaidAmount.
std::string_view ChosenAmount(const ListingRun& run, const char* title);

inline bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

class PostingPages {
 public:
  PostingPages(ListingRun& run, PrintSpool& spool) : run_(run), spool_(spool) {
    std::memcpy(header_.report_date, run.report_date, 8);
  }

  void Header() {
    qv::common::PageHeader(spool_, header_);
    lines_ = 2;
    if (!Blank(run_.options.report_title)) {
      spool_.line().Bytes(0, run_.options.report_title);
      spool_.Write(2);
      lines_ += 2;
    }
    spool_.line().Bytes(0, PostingHeadings());
    spool_.Write(2);
    lines_ += 2;
  }

  void Add(char nature, std::int64_t cents) {
    std::int64_t* sums = nature == 'D' ? debits_ : credits_;
    sums[0] = (sums[0] + cents) % kTotalModulus;
    sums[1] = (sums[1] + cents) % kTotalModulus;
  }

  bool DateSubtotals() const {
    const ReportOptions& o = run_.options;
    return o.kind == '1' && o.date_subtotals && (o.order == '3' || o.order == '4' || o.order == '5');
  }

  void Totals(bool reset) {
    const int gap = run_.options.subtotal_gap;
    if (DateSubtotals() && gap > 0) {
      if (lines_ + gap > 40) {
        const int rest = 50 - lines_;
        spool_.Write(rest > 0 ? rest : 0);
        lines_ = rest;
        Header();
      } else {
        spool_.Write(gap);
      }
    }
    spool_.line().Fill('-');
    spool_.Write(1);
    const std::string group = TotalsLine(std::string(12, ' '), debits_[0], credits_[0]);
    if (reset) debits_[0] = credits_[0] = 0;
    if (DateSubtotals()) {
      spool_.line().Bytes(0, group);
      spool_.Write(1);
    }
    spool_.line().Bytes(0, TotalsLine("ACUMULADO | ", debits_[1], credits_[1]));
    spool_.Write(1);
    spool_.line().Fill('-');
    spool_.Write(1);
  }

  // Counts lines; past 50 the running totals, a page advance and a header.
  void Count(int n) {
    lines_ = (lines_ + n) % 100;
  }
  void BreakWhenFull() {
    if (lines_ <= 50) return;
    Totals(false);
    spool_.WritePage();
    Header();
  }

 private:
  ListingRun& run_;
  PrintSpool& spool_;
  qv::common::PageHeaderItems header_;
  int lines_ = 0;
  std::int64_t debits_[2] = {0, 0};   // group, running
  std::int64_t credits_[2] = {0, 0};
};

}  // namespace qvmap06
