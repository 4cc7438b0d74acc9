/*
 * Produces the listing by posting and its export, and holds the lookups by which a title gets its
 * texts and passes the link selection. PositionTitles sets the titles file first; the listing then
 * reads it in key order, filters each title, prints it and adds it to the page sums. Register
 * texts and selection answers are kept in the run's memo, so repeated codes cost no further read.
 * The export runs alongside, and its failure does not stop the printing.
 */
#include "finance/payables_listings/listings.h"

#include <cstring>

#include "finance/payables_listings/listing_pages.h"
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

// A keyed read of a register: the text at `text` (width) when the read is a
// class-"0" one, blanks otherwise.
std::string ReadText(rf::RecordFile* f, std::string_view key, int text, int width) {
  if (f == nullptr) return std::string(width, ' ');
  // The key is laid at the start of the record, so this fits only registers whose primary key
  // begins there.
  std::memcpy(f->record(), key.data(), key.size());
  f->set_key_of_reference(0);
  if (!f->ReadKey().ok()) return std::string(width, ' ');
  return std::string(f->record() + text, width);
}


// The date of the ordering ("3", "4", "5"); empty for the others.
std::string_view OrderingDate(char order, const char* title) {
  switch (order) {
    case '3': return Of(title, t::kIssueDate);
    case '4': return Of(title, t::kDueDate);
    case '5': return Of(title, t::kPaymentDate);
    // An empty date tells ListingByPosting that the ordering has no date groups.
    default: return {};
  }
}

// The export of the listing by posting. Every operation is tested: a path
// that cannot be created or written leaves no partial file behind.
class Export {
 public:
  explicit Export(const std::string& typed) : file_(Descriptor()) {
    const std::size_t end = typed.find_last_not_of(' ');
    // A blank path leaves the state at kNone, so later writes do nothing and Finish answers kNone.
    if (end == std::string::npos) return;
    path_ = typed.substr(0, end + 1);
    file_.set_path(path_);
    if (!file_.Open(rf::OpenMode::kOutput).ok()) {
      Fail();
      return;
    }
    // The state must be set before the header is written, because Write does nothing unless the
    // export is on.
    state_ = ExportOutcome::kWritten;
    Write(ExportHeader());
  }

  bool on() const { return state_ == ExportOutcome::kWritten; }

  void Write(const std::string& line) {
    // After the first failure further lines are ignored, and the caller needs no test of its own.
    if (!on()) return;
    file_.SetRecord(line);
    if (!file_.Write().ok()) Fail();
  }

  ExportOutcome Finish() {
    // Closing can fail too, so the outcome is final only after this call.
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
    // The file is closed before it is deleted, since Windows may refuse to delete an open file.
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
  // The start value goes to the place of its key field in the record; Start then finds the first
  // title whose key is not below it.
  std::memcpy(titles.record() + p.offset, p.value.data(), p.value.size());
  titles.set_key_of_reference(p.key);
  // A file that did not open answers the START as not found: no listing.
  return titles.Start(rf::Relation::kNotLess).ok();
}

namespace {

// The texts of a title, each register read through `read(file, key, text,
// width)`.
template <typename Read>
TitleTexts TextsOf(const ListingFiles& f, const char* title, Read read) {
  namespace tr = qv::records::text_register;
  namespace cc = qv::records::cost_centre;
  TitleTexts x;
  x.history = read(f.histories, Of(title, t::kHistory), tr::kText, tr::kTextWidth);
  x.link = read(f.links, Of(title, t::kLink), tr::kText, tr::kTextWidth);
  std::string person = read(f.persons, Of(title, t::kSupplier), 0, qv::records::kPersonRecordLength);
  x.supplier_code = EditedTitleNumber(Of(title, t::kSupplier));
  // A failed read comes back as blanks, so a record counts as on file when it is not wholly blank.
  x.supplier_on_file = !Blank(person);
  x.supplier = person.substr(qv::records::person::kName.offset, 40);
  x.document = person.substr(165, 18);
  for (int i = 0; i < 3; ++i) {
    const auto code = Of(title, t::kCostCentres[i]);
    std::string whole = read(f.cost_centres, code, 0, qv::records::kCostCentreLength);
    x.cost_centre_on_file[i] = !Blank(whole);
    x.cost_centres[i] = whole.substr(cc::kText, cc::kTextWidth);
    x.cost_centre_codes[i] = EditedCostCentreCode(code);
    x.refs[i] = Reference(x.cost_centre_codes[i], x.cost_centres[i]);
  }
  return x;
}

}  // namespace

const TitleTexts& RunTexts(ListingRun& run, const char* title) {
  std::string& codes = run.memo.codes;
  // The six codes have fixed widths, so joined without separators they still tell different
  // titles' codes apart.
  codes.clear();
  for (t::Field f : {t::kHistory, t::kLink, t::kSupplier, t::kCostCentres[0], t::kCostCentres[1],
                     t::kCostCentres[2]}) {
    codes.append(Of(title, f));
  }
  auto& texts = run.memo.texts;
  // The map is emptied only when a new entry is about to be added, so a hit is never thrown away.
  // This ends the life of references returned earlier. The register answers in `reads` stay, so
  // refilling needs no second read of a known record.
  if (texts.size() >= 4096 && texts.find(codes) == texts.end()) texts.clear();
  auto [at, added] = texts.try_emplace(codes);
  if (!added) return at->second;
  auto& reads = run.memo.reads;
  at->second = TextsOf(run.files, title,
                       [&reads](rf::RecordFile* f, std::string_view key, int text, int width) {
                         // The answer is kept by file and key alone, without offset or width. Each
                         // register must therefore be asked for the same range every time, as
                         // TextsOf does by reading persons and cost centres whole and cutting
                         // afterwards.
                         auto [read, first] = reads.try_emplace({f, std::string(key)});
                         if (first) read->second = ReadText(f, key, text, width);
                         return read->second;
                       });
  return at->second;
}

bool Selected(ListingRun& run, const char* title) {
  if (!SelectionOn(run.options)) return true;
  rf::RecordFile* w = run.files.selection;
  // With a selection switched on but no open work file, no title passes.
  if (w == nullptr || !w->is_open()) return false;
  auto [at, added] = run.memo.selected.try_emplace(std::string(title + t::kLink.offset, 4));
  if (added) {
    std::memcpy(w->record(), title + t::kLink.offset, 4);
    // A code that is not found is remembered as well, so it is looked up just once.
    at->second = w->ReadKey().ok();
  }
  return at->second;
}

ExportOutcome ListingByPosting(ListingRun& run, PrintSpool& spool) {
  const ReportOptions& o = run.options;
  Export exp(o.export_file);
  PostingPages pages(run, spool);
  pages.Header();
  // Zeros mean that no date group has begun, so the first title does not trigger a subtotal.
  std::string current(8, '0');
  rf::RecordFile& titles = *run.files.titles;
  while (titles.is_open() && run.pass.Next(titles)) {
    const char* title = titles.record();
    const FilterResult r = TitleFilter(title, o);
    if (r == FilterResult::kSkip) continue;
    if (r == FilterResult::kEndOfRange) break;
    const std::string_view date = OrderingDate(o.order, title);
    // The group is closed before the new title is added: going from 20240105 to 20240106 prints
    // and clears the sums of the 5th first.
    if (o.date_subtotals && !IsZero(current) && !date.empty() && date != current) pages.Totals(true);
    if (!date.empty()) current.assign(date);
    const TitleTexts& x = RunTexts(run, title);
    const std::string amount(ChosenAmount(run, title));
    if (!Selected(run, title)) continue;
    pages.Add(title[t::kNature.offset], Cents(amount));
    spool.line().Bytes(0, DetailLine(title, x, amount));
    spool.Write(1);
    if (exp.on()) exp.Write(ExportLine(title, x, amount));
    const std::string second = SecondLine(x);
    if (!second.empty()) {
      spool.line().Bytes(0, second);
      spool.Write(1);
    }
    // A title counts as two lines even when it has no second one, and the page is tested only
    // after both, so the pair stays together. With no report title or subtotals the header leaves
    // the count at 4, and the break comes after 24 titles, at 52.
    pages.Count(2);
    pages.BreakWhenFull();
  }
  // This runs even when no title was listed, so an empty listing still shows its header and zero
  // totals.
  pages.Totals(false);
  return exp.Finish();
}

}  // namespace qvmap06
