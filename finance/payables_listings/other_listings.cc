// The detailed, supplier, cost-centre and forecast listings.
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/print_spool/page_header.h"
#include "common/records/payable_title_record.h"
#include "common/records/text_register_records.h"
#include "finance/payables_listings/listing_pages.h"

namespace qvmap06 {

namespace t = qv::records::title;
namespace rf = qv::rf;
using qv::common::PrintLine;
using qv::common::PrintSpool;

namespace {

// The common reading loop of kinds 2, 3 and the forecast: calls `list` for
// every title the filter passes, until the end of the file or of the range.
template <typename F>
void EachTitle(ListingRun& run, F list) {
  rf::RecordFile& titles = *run.files.titles;
  while (titles.is_open() && run.pass.Next(titles)) {
    const FilterResult r = TitleFilter(titles.record(), run.options);
    if (r == FilterResult::kSkip) continue;
    if (r == FilterResult::kEndOfRange) break;
    list(titles.record());
  }
}

void Line(PrintSpool& spool, std::string_view bytes, int advances) {
  spool.line().Bytes(0, bytes);
  spool.Write(advances);
}

}  // namespace

void DetailedListing(ListingRun& run, PrintSpool& spool) {
  const ReportOptions& o = run.options;
  std::int64_t debits = 0, credits = 0;
  const std::string dashes(81, '-');
  Line(spool, o.report_title, 1);
  int lines = 0;
  EachTitle(run, [&](const char* title) {
    if (IsZero(Of(title, t::kAmount)) || !Selected(run, title)) return;
    std::int64_t& sum = title[t::kNature.offset] == 'D' ? debits : credits;
    sum = (sum + Cents(Of(title, t::kAmount))) % kTotalModulus;
    const TitleTexts& x = RunTexts(run, title);
    PrintLine& line = spool.line();
    DetailedLine1(line, title);
    spool.Write(1);
    DetailedLine2(line, title);
    spool.Write(1);
    DetailedLine3(line, title, x);
    spool.Write(1);
    DetailedLine4(line, title, x);
    spool.Write(1);
    lines += 4;
    for (int i = 0; i < 3; ++i) {
      // Printed only for a cost centre on file.
      if (IsZero(Of(title, t::kCostCentres[i])) || !x.cost_centre_on_file[i]) continue;
      DetailedReference(line, title, i, x);
      spool.Write(1);
      ++lines;
    }
    Line(spool, dashes, 2);
    lines = (lines + 2) % 100;
    if (lines > 55) {
      spool.WritePage();
      Line(spool, o.report_title, 1);
      lines = 0;
    }
  });
  Line(spool, DetailedTotals(debits, credits), 1);
  Line(spool, dashes, 1);
}

void SupplierListing(ListingRun& run, PrintSpool& spool) {
  const ReportOptions& o = run.options;
  qv::common::PageHeaderItems header;
  std::memcpy(header.report_date, run.report_date, 8);
  int lines = 0;
  std::string previous = "000000";
  bool first = true;
  auto heading = [&](const char* title, const TitleTexts& x, bool on_file) {
    qv::common::PageHeader(spool, header);
    lines += 2;
    if (!Blank(o.report_title)) {
      Line(spool, o.report_title, 2);
      lines += 2;
    }
    if (on_file) {
      Line(spool, SupplierHeading(title, x), 1);
      lines += 1;
    }
    Line(spool, SupplierHeadings(), 2);
    lines = (lines + 2) % 100;
  };
  EachTitle(run, [&](const char* title) {
    if (IsZero(Of(title, t::kAmount)) || !Selected(run, title)) return;
    const TitleTexts& x = RunTexts(run, title);
    const std::string_view supplier = Of(title, t::kSupplier);
    if (first || supplier != previous) {
      heading(title, x, x.supplier_on_file);
      previous.assign(supplier);
      first = false;
    }
    SupplierLine(spool.line(), title, x);
    spool.Write(1);
    lines = (lines + 1) % 100;
    if (lines > 60) {
      spool.WritePage();
      lines = 0;
      heading(title, x, x.supplier_on_file);
    }
  });
}

namespace {

// What the listing by cost centre lists: the titles the filter passes, read
// once in the ordering from its start value to the end of its range, each
// kept once in the order read, and for each cost-centre code the titles
// that allocate an amount to it (the first slot naming the code decides).
struct CentreTitles {
  std::vector<std::string> titles;
  std::unordered_map<std::string, std::vector<std::size_t>> by_centre;
};

CentreTitles ReadCentreTitles(ListingRun& run) {
  CentreTitles out;
  rf::RecordFile& titles = *run.files.titles;
  if (!PositionTitles(run, titles)) return out;
  while (run.pass.Next(titles)) {
    const char* title = titles.record();
    const FilterResult r = TitleFilter(title, run.options);
    if (r == FilterResult::kSkip) continue;
    if (r == FilterResult::kEndOfRange) break;
    bool kept = false;
    for (int i = 0; i < 3; ++i) {
      const std::string_view code = Of(title, t::kCostCentres[i]);
      bool named_before = false;
      for (int j = 0; j < i; ++j) named_before = named_before || Of(title, t::kCostCentres[j]) == code;
      if (named_before || IsZero(Of(title, t::kCostCentreAmounts[i]))) continue;
      if (!kept) {
        out.titles.emplace_back(title, static_cast<std::size_t>(titles.record_length()));
        kept = true;
      }
      out.by_centre[std::string(code)].push_back(out.titles.size() - 1);
    }
  }
  return out;
}

// The allocated amount of a title kept for `code`.
std::string_view AllocatedAmount(const char* title, std::string_view code) {
  for (int i = 0; i < 3; ++i)
    if (Of(title, t::kCostCentres[i]) == code) return Of(title, t::kCostCentreAmounts[i]);
  return {};
}

}  // namespace

void CostCentreListing(ListingRun& run, PrintSpool& spool) {
  namespace cc = qv::records::cost_centre;
  const ReportOptions& o = run.options;
  PostingPages pages(run, spool);
  pages.Header();
  // The pass over the cost centres has a handle of its own: the descriptions
  // read by key for each title move the other handle's position.
  rf::RecordFile pass(run.files.cost_centres->descriptor());
  rf::RecordFile* centres = &pass;
  pass.set_path(run.files.cost_centres->path());
  if (run.files.cost_centres->is_open()) pass.Open(rf::OpenMode::kInput);
  std::memset(centres->record(), '0', cc::kCodeWidth);
  centres->set_key_of_reference(0);
  // The titles are read at the first cost centre that passes its tests and
  // serve every cost centre after it.
  std::optional<CentreTitles> listed;
  if (centres->is_open() && centres->Start(rf::Relation::kGreater).ok()) {
    while (run.pass.Next(*centres)) {
      const std::string code(centres->record() + cc::kCode, cc::kCodeWidth);
      const std::string text(centres->record() + cc::kText, cc::kTextWidth);
      if (centres->record()[cc::kPostingFlag] == cc::kNoPostings || code < o.cost_centre_from ||
          (o.cost_centre_to != "0000000000" && code > o.cost_centre_to))
        continue;
      if (!listed) listed = ReadCentreTitles(run);
      const auto at = listed->by_centre.find(code);
      if (at == listed->by_centre.end()) continue;
      std::string heading = "-----> " + EditedCostCentreCode(code) + " " + text.substr(0, 15);
      for (const std::size_t i : at->second) {
        const char* title = listed->titles[i].data();
        const std::string_view amount = AllocatedAmount(title, code);
        pages.Add(title[t::kNature.offset], Cents(amount));
        const TitleTexts& x = RunTexts(run, title);
        if (!heading.empty()) {
          Line(spool, heading, 1);
          heading.clear();
          pages.Count(1);
        }
        Line(spool, DetailLine(title, x, amount), 1);
        pages.Count(1);
        pages.BreakWhenFull();
      }
    }
  }
  pass.CloseUnreported();
  pages.Totals(false);
}

void ForecastListing(ListingRun& run, PrintSpool& spool) {
  int page = 0;
  int lines = 0;
  std::string current = "00000000";
  auto page_header = [&] {
    page = (page + 1) % 10000;
    Line(spool, ForecastPageLine(page, std::string_view(run.report_date, 8)), 1);
    Line(spool, std::string(32, ' ') + "P R E V I S A O", 1);
    lines = 2;
  };
  auto date_heading = [&] {
    Line(spool, std::string(80, '-'), 1);
    Line(spool, std::string(35, ' ') + LongDateText(current), 1);
    Line(spool, std::string(80, '-'), 1);
    lines += 3;
  };
  page_header();
  EachTitle(run, [&](const char* title) {
    const std::string_view amount = ChosenAmount(run, title);
    if (IsZero(amount) || !Selected(run, title)) return;
    const TitleTexts& x = RunTexts(run, title);
    if (Of(title, t::kDueDate) != current) {
      current.assign(Of(title, t::kDueDate));
      date_heading();
    }
    Line(spool, ForecastLine(x, amount), 1);
    lines = (lines + 1) % 100;
    if (lines > 60) {
      spool.line().Fill('-');
      spool.line().Bytes(80, std::string(52, ' '));
      spool.WritePage();
      page_header();
      date_heading();
    }
  });
  Line(spool, std::string(80, '-'), 1);
}

}  // namespace qvmap06
