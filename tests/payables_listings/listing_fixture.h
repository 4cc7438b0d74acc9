// A small set of titles, persons, texts and cost centres on the payables
// workstation, the run's files opened on it, and the spool a listing wrote,
// read back as bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/print_spool/print_spool.h"
#include "finance/payables_listings/listings.h"
#include "tests/payables/payables_home.h"

namespace qvmap06::testing {

// A line from column placements on blanks.
std::string Cols(std::vector<std::pair<int, std::string>> parts);
// The spool bytes of a line written before n advances (trailing blanks
// dropped); n = -1: a page advance.
std::string Adv(const std::string& line, int n = 1);
std::string Dashes(int n = 132);

// Options that let everything through: all ranges off, every flag "1",
// the title amount.
ReportOptions All(char kind, char order);

// A title with its nature and selection flag.
std::string T(qv::payables::testing::TitleSpec s, char nature = 'D', char flag = '0');

// Title 000001 of supplier 000050: document NF100, 100,00, history 0005,
// link 0007, cost centre 300 (open, a debit once T makes it so).
qv::payables::testing::TitleSpec FirstTitle();

class ListingHome : public qv::payables::testing::PayablesHome {
 public:
  ListingHome();
  // The registers of the fixture: persons 000050 and 000070, histories
  // 0005, links 0007, cost centres 300 and 400 (400 takes no postings).
  void PutRegisters() const;
  // Opens the files, positions the titles (unless kind 4) and runs the
  // listing of the kind on a fresh spool; returns the spool's bytes.
  std::string List(const ReportOptions& o, const std::vector<std::string>& selected = {});
  ExportOutcome last_export = ExportOutcome::kNone;
};

}  // namespace qvmap06::testing
