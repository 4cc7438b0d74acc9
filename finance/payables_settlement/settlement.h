// QVMAP04, the settlement of payable titles: its working storage and its
// routines, one source file per routine group:
//   main.cc              the working storage, start-up (data root, paths,
//                        first form call, StartDate, the look-up registers
//                        created when missing, the files opened for the
//                        whole run) and the search-form loop
//   browse.cc            the search by the first filled field, the browse
//                        under lock, ShowTitle and SettleTitle
//   payment_run.cc       the payment run: selection into the work file,
//                        QVMAP04A, the write-back
//   settlement_rules.cc  the rules
//
//   "ROTINA" (RunPaymentDate set to today before each): "Z" the end, "C"
//   the form again, "L" the payment run, other: the search.
//   "MOSTRA-TITULO" (one title, held under its lock): "P" the next title,
//   "C" the search form, "Z" the end, other: settle the title shown.
//
// A title another workstation holds is neither shown nor rewritten: the
// browse says "Registro bloqueado" and goes on, the payment run leaves it
// out. A failed form call leaves the action code "Z": nothing is settled.
// The user the report launcher passes is not used.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/register_screen.h"
#include "common/payables/payables_files.h"
#include "common/records/payable_title_record.h"
#include "finance/payables_settlement/layout.h"
#include "finance/payables_settlement/settlement_rules.h"
#include "platform/recfile/recfile.h"

namespace qvmap04 {

inline constexpr char kMarkingProgramPath[] = "C:\\QV\\PRG\\QVMAP04A.DLL";

struct SettlementState : qv::frame::ProgramState {
  SettlementState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  std::string start_date;  // today when the program started, YYYYMMDD

  qv::rf::RecordFile ini;
  // The five data files, open for the whole run (common/payables).
  qv::common::PayablesFiles payables;
  qv::rf::RecordFile& titles = payables.titles;
  qv::rf::RecordFile& persons = payables.persons;
  qv::rf::RecordFile& histories = payables.histories;
  qv::rf::RecordFile& links = payables.links;
  qv::rf::RecordFile& cost_centres = payables.cost_centres;
  // The titles file opened a second time, for input: the browse and the
  // payment run's selection read their pass here without locks and take the
  // lock of a title they show or select through `titles`, so that the pass
  // keeps its place.
  qv::rf::RecordFile pass_titles;
  qv::rf::RecordFile work;  // C:\QV\TMP\QVMAP04.TMP, during a run
};

class PayableSettlement : qv::common::RegisterScreen {
 public:
  PayableSettlement(SettlementState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kAction), s_(s) {
    (void)p;
  }

  void Run();

 private:
  // How the work on one title shown ended.
  enum class Shown { kNext, kBack, kLeave };

  char* db() { return s_.data; }
  char* image() { return s_.data + kTitle; }

  // main.cc
  void SearchForm();
  Filters ReadFilters();
  // browse.cc
  void Search();
  Shown ShowAndSettle(const char* read);
  void ShowTitle(const char* read);
  // Reads the title a pass without locks read (`seen`) again into `titles`,
  // under its lock, by number.
  qv::rf::Status LockTitleSeen(const char* seen);
  // Reads a register by its code; the first `width` characters of its text
  // at `text_at`, or blanks when it is not read.
  void TextOf(qv::rf::RecordFile& f, const char* code, int code_width, int text_at, int width,
              char* out);
  // payment_run.cc
  void PaymentRun();
  bool SelectForPayment(const Filters& f);
  void WriteBackPayments(const std::string& run_date);
  // The marked titles settled; a failure of the work file is handed back
  // (the caller's run then stores none of them), "00" otherwise.
  qv::rf::Status WriteBackMarked(const std::string& run_date);

  SettlementState& s_;
};

}  // namespace qvmap04
