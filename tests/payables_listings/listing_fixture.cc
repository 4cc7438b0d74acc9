/*
 * Runs one listing directly, without the dialog, and returns the text it spooled, with helpers
 * that build the expected text byte for byte. A test first puts its titles in the home, and the
 * registers if names are to be found; List then writes the selected codes, opens the files and
 * calls the listing that the options' kind chooses.
 */
#include "tests/payables_listings/listing_fixture.h"

#include <cstring>

#include "common/records/payable_title_record.h"
#include "common/records/person_record.h"
#include "common/records/selected_code_record.h"
#include "common/records/text_register_records.h"

namespace qvmap06::testing {

namespace rec = qv::records;
namespace rf = qv::rf;
using namespace qv::payables::testing;

// Columns count from 0 and gaps are filled with blanks: AB at 0 and C at 5 give "AB   C". Where
// parts overlap, the later one overwrites.
std::string Cols(std::vector<std::pair<int, std::string>> parts) {
  std::string l;
  for (auto& [col, text] : parts) {
    if (l.size() < col + text.size()) l.resize(col + text.size(), ' ');
    l.replace(col, text.size(), text);
  }
  return l;
}

// Trailing blanks go first, then come a carriage return and n line feeds, or a form feed when n is
// negative. With n at 0 the carriage return stands alone.
std::string Adv(const std::string& line, int n) {
  std::string l = line;
  while (!l.empty() && l.back() == ' ') l.pop_back();
  return l + "\r" + (n < 0 ? std::string("\f") : std::string(n, '\n'));
}

std::string Dashes(int n) { return std::string(n, '-'); }

// Nothing is filtered out here, so a test narrows the listing by changing just the option it is
// about.
ReportOptions All(char kind, char order) {
  ReportOptions o;
  o.kind = kind;
  o.order = AdjustedOrder(kind, order);
  o.include_credits = o.include_debits = o.include_paid = '1';
  o.include_flagged = o.include_unflagged = o.include_open = '1';
  o.use_title_amount = true;
  o.export_file = std::string(80, ' ');
  o.report_title = std::string(80, ' ');
  return o;
}

// Both bytes are set in the finished record, at the offsets of the record's own layout.
std::string T(TitleSpec s, char nature, char flag) {
  std::string r = Title(s);
  r[rec::title::kNature.offset] = nature;
  r[rec::title::kSelection.offset] = flag;
  return r;
}

// The supplier, history, link and cost centre are codes that PutRegisters stores, so each lookup
// finds its text.
TitleSpec FirstTitle() {
  TitleSpec a;
  a.number = "000001";
  a.supplier = "000050";
  a.document = "NF100";
  a.amount = 10000;
  a.history = "0005";
  a.link = "0007";
  a.cost_centre1 = "0000000300";
  return a;
}

ListingHome::ListingHome() {
  for (const char* name : {"QVMAP06.so", "QVMAP06.qvf", "QVMAP06V.so"}) Install(name);
}

void ListingHome::PutRegisters() const {
  Put(kPersonFile, {Person("000050", "FORNECEDOR UM", "12.345.678/0001-90"),
                    Person("000070", "OFICINA DO SETENTA")});
  Put(kHistoryFile, {TextRecord("0005", "COMBUSTIVEL")});
  Put(kLinkFile, {TextRecord("0007", "FILIAL NORTE")});
  Put(kCostCentreFile, {CostCentre("0000000300", "OFICINA CENTRAL DE MANUTENCAO"),
                        CostCentre("0000000400", "PATIO", 'N')});
}

std::string ListingHome::List(const ReportOptions& o, const std::vector<std::string>& selected) {
  rf::RecordFile titles(rec::PayableTitleDescriptor()), persons(rec::PersonFileDescriptor()),
      histories(rec::HistoryTextDescriptor()), links(rec::LinkTextDescriptor()),
      centres(rec::CostCentreDescriptor()), work(rec::SelectedCodeDescriptor());
  titles.set_path(kTitleFile);
  persons.set_path(kPersonFile);
  histories.set_path(kHistoryFile);
  links.set_path(kLinkFile);
  centres.set_path(kCostCentreFile);
  work.set_path(rec::kSelectedCodePath);
  // Opening for output empties the file even when no code is selected, so the codes of an earlier
  // List in the same home do not linger.
  work.Open(rf::OpenMode::kOutput);
  for (const std::string& code : selected) {
    std::string r(rec::kSelectedCodeLength, ' ');
    r.replace(0, 4, code);
    work.SetRecord(r);
    work.Write();
  }
  work.Close();
  work.Open(rf::OpenMode::kInput);
  for (rf::RecordFile* f : {&titles, &persons, &histories, &links, &centres}) f->Open(rf::OpenMode::kInput);
  ListingRun run{{&titles, &persons, &histories, &links, &centres, &work}, o, {}};
  // Eight digits, day first, copied without a terminating null.
  std::memcpy(run.report_date, "15032024", 8);
  {
    // The inner block ends the spool's life before its file is read back below.
    qv::common::PrintSpool spool;
    spool.Open();
    // Kind 4 runs without positioning the titles; the other kinds are skipped when no start is
    // found, which leaves the spool empty.
    if (o.kind == '4' || PositionTitles(run, titles)) {
      switch (o.kind) {
        // Only this listing sets last_export; after another kind it keeps its earlier value.
        case '1': last_export = ListingByPosting(run, spool); break;
        case '2': DetailedListing(run, spool); break;
        case '3': SupplierListing(run, spool); break;
        case '4': CostCentreListing(run, spool); break;
        default: ForecastListing(run, spool); break;
      }
    }
  }
  for (rf::RecordFile* f : {&titles, &persons, &histories, &links, &centres, &work}) f->CloseUnreported();
  return Read("C/QV/TMP/QVIMP.LSP");
}

}  // namespace qvmap06::testing
