#include "finance/payables_listings/listings.h"

#include <cstring>

#include "common/print_spool/page_header.h"
#include "common/records/export_file.h"
#include "common/records/payable_title_record.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"
#include "platform/sys/digits.h"
#include "platform/sys/files.h"

namespace qvmap06 {

namespace t = qv::records::title;
namespace rf = qv::rf;
using qv::common::PrintSpool;

namespace {

std::string_view Of(const char* title, t::Field f) {
  return {title + f.offset, static_cast<std::size_t>(f.width)};
}

std::int64_t Cents(std::string_view digits11) {
  std::int64_t v = 0;
  for (char c : digits11) v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return v;
}

bool IsZero(std::string_view v) { return v.find_first_not_of('0') == std::string_view::npos; }

// A keyed read of a register: the text at `text` (width) when the read is a
// class-"0" one, blanks otherwise.
std::string ReadText(rf::RecordFile* f, std::string_view key, int text, int width) {
  if (f == nullptr) return std::string(width, ' ');
  std::memcpy(f->record(), key.data(), key.size());
  f->set_key_of_reference(0);
  if (!f->ReadKey().ok()) return std::string(width, ' ');
  return std::string(f->record() + text, width);
}

// The amount a listing by posting or forecast takes.
std::string_view ChosenAmount(const ListingRun& run, const char* title) {
  return Of(title, run.options.use_title_amount ? t::kAmount : t::kPaidAmount);
}

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The date of the ordering ("3", "4", "5"); empty for the others.
std::string_view OrderingDate(char order, const char* title) {
  switch (order) {
    case '3': return Of(title, t::kIssueDate);
    case '4': return Of(title, t::kDueDate);
    case '5': return Of(title, t::kPaymentDate);
    default: return {};
  }
}

// A sequential read that gives a title: class "0" only.
bool NextTitle(rf::RecordFile& titles) { return titles.ReadNext().ok(); }

// ListingPageHeader and ListingTotals of the listings by posting and by
// cost centre.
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

// The export of the listing by posting. Every operation is tested: a path
// that cannot be created or written leaves no partial file behind.
class Export {
 public:
  explicit Export(const std::string& typed) : file_(Descriptor()) {
    const std::size_t end = typed.find_last_not_of(' ');
    if (end == std::string::npos) return;
    path_ = typed.substr(0, end + 1);
    file_.set_path(path_);
    if (!file_.Open(rf::OpenMode::kOutput).ok()) {
      Fail();
      return;
    }
    state_ = ExportOutcome::kWritten;
    Write(ExportHeader());
  }

  bool on() const { return state_ == ExportOutcome::kWritten; }

  void Write(const std::string& line) {
    if (!on()) return;
    file_.SetRecord(line);
    if (!file_.Write().ok()) Fail();
  }

  ExportOutcome Finish() {
    if (on() && !file_.Close().ok()) Fail();
    return state_;
  }

 private:
  static rf::FileDescriptor Descriptor() {
    rf::FileDescriptor d = qv::records::ExportFileDescriptor("PLANILHA");
    d.has_status_item = true;  // a typed path: its failures are answered here
    return d;
  }

  void Fail() {
    if (file_.is_open()) file_.CloseUnreported();
    if (qv::sys::FileExists(path_)) qv::sys::DeleteFile(path_);
    state_ = ExportOutcome::kFailed;
  }

  rf::RecordFile file_;
  std::string path_;
  ExportOutcome state_ = ExportOutcome::kNone;
};

}  // namespace

bool PositionTitles(const ListingRun& run, rf::RecordFile& titles) {
  const Position p = StartOf(run.options);
  std::memcpy(titles.record() + p.offset, p.value.data(), p.value.size());
  titles.set_key_of_reference(p.key);
  // A file that did not open answers the START as not found: no listing.
  return titles.Start(rf::Relation::kNotLess).ok();
}

TitleTexts ReadTexts(const ListingFiles& f, const char* title) {
  namespace tr = qv::records::text_register;
  namespace cc = qv::records::cost_centre;
  TitleTexts x;
  x.history = ReadText(f.histories, Of(title, t::kHistory), tr::kText, tr::kTextWidth);
  x.link = ReadText(f.links, Of(title, t::kLink), tr::kText, tr::kTextWidth);
  std::string person = ReadText(f.persons, Of(title, t::kSupplier), 0, qv::records::kPersonRecordLength);
  x.supplier = person.substr(qv::records::person::kName.offset, 40);
  x.document = person.substr(165, 18);
  for (int i = 0; i < 3; ++i) {
    const auto code = Of(title, t::kCostCentres[i]);
    x.cost_centres[i] = ReadText(f.cost_centres, code, cc::kText, cc::kTextWidth);
    x.refs[i] = Reference(code, x.cost_centres[i]);
  }
  return x;
}

bool Selected(const ListingRun& run, const char* title) {
  if (!SelectionOn(run.options)) return true;
  rf::RecordFile* w = run.files.selection;
  if (w == nullptr || !w->is_open()) return false;
  std::memcpy(w->record(), title + t::kLink.offset, 4);
  return w->ReadKey().ok();
}

ExportOutcome ListingByPosting(ListingRun& run, PrintSpool& spool) {
  const ReportOptions& o = run.options;
  Export exp(o.export_file);
  PostingPages pages(run, spool);
  pages.Header();
  std::string current(8, '0');
  rf::RecordFile& titles = *run.files.titles;
  while (titles.is_open() && NextTitle(titles)) {
    const char* title = titles.record();
    const FilterResult r = TitleFilter(title, o);
    if (r == FilterResult::kSkip) continue;
    if (r == FilterResult::kEndOfRange) break;
    const std::string_view date = OrderingDate(o.order, title);
    if (o.date_subtotals && !IsZero(current) && !date.empty() && date != current) pages.Totals(true);
    if (!date.empty()) current.assign(date);
    const TitleTexts x = ReadTexts(run.files, title);
    const std::string amount(ChosenAmount(run, title));
    if (!Selected(run, title)) continue;
    pages.Add(title[t::kNature.offset], Cents(amount));
    spool.line().Bytes(0, DetailLine(title, x, amount));
    spool.Write(1);
    exp.Write(ExportLine(title, x, amount));
    const std::string second = SecondLine(x);
    if (!second.empty()) {
      spool.line().Bytes(0, second);
      spool.Write(1);
    }
    pages.Count(2);
    pages.BreakWhenFull();
  }
  pages.Totals(false);
  return exp.Finish();
}

}  // namespace qvmap06
