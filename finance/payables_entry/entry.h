// QVMAP01, the payable title entry: its working storage and its routines,
// one source file per routine group, each in the order the behaviour runs:
//   main.cc           the working storage, start-up (data root, paths, first
//                     form call, the look-up registers created when missing,
//                     the five files opened for the whole run), the dispatch
//                     loop of its four steps and the end of the run
//   initial_block.cc  the data block's starting values
//   title_read.cc     NOVO-NUMERO, LIBERA-NUMERO, LE-TITULO, LIMPA-LISTA
//   lookups.cc        the six look-ups, one routine with the member as its
//                     parameter (lookup_rules.h)
//   store.cc          INCLUI-TITULO, ALTERA-TITULO, EXCLUI-TITULO
//   voucher.cc        IMPRIME-RECIBO, the 80-column voucher on the spool
//   lookup_rules.cc, title_rules.cc  the rules
//
// The dispatch loop (action codes the form leaves):
//   first step  release the reserved number; "ROTINA0": "Z" the end; "A" a
//               new number reserved, "ROTINA1"; then "1" LE-TITULO and the
//               edit step, any other code the entry step
//   entry step  "Z" the end, "F" the first step, "G" the voucher and the
//               first step, a look-up code the look-up and the entry step
//               again; other: "ROTINA3", then "Z", "F", "G" (the voucher,
//               "ROTINA3" again), "B" INCLUI-TITULO, other the first step
//   edit step   "Z", "F", "G", look-ups as above; other: the final step
//   final step  "X": "FINAL1" for a new title, "FINAL2" for one read; "Z",
//               "F", "G" (the voucher, then "X" again); "B" INCLUI-TITULO,
//               "C" ALTERA-TITULO, "D" EXCLUI-TITULO; then the first step
// Every way back to the first step passes through its release. A failed
// form call leaves the action code "Z": the loop ends without storing,
// deleting or printing anything.
#pragma once

#include <functional>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/register_screen.h"
#include "common/payables/payables_files.h"
#include "common/records/payable_numbering.h"
#include "common/records/payable_title_record.h"
#include "common/records/person_record.h"
#include "finance/payables_entry/layout.h"
#include "finance/payables_entry/lookup_rules.h"
#include "finance/payables_entry/title_rules.h"
#include "platform/recfile/recfile.h"

namespace qvmap01 {

struct EntryState : qv::frame::ProgramState {
  EntryState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];

  qv::rf::RecordFile ini;  // C:\QV\PRG\QVMAN.INI
  // The five data files, open for the whole run (common/payables).
  qv::common::PayablesFiles payables;
  qv::rf::RecordFile& titles = payables.titles;
  qv::rf::RecordFile& histories = payables.histories;
  qv::rf::RecordFile& links = payables.links;
  qv::rf::RecordFile& cost_centres = payables.cost_centres;
  qv::rf::RecordFile& persons = payables.persons;

  // "1": the title on the form is new (not on file, or a placeholder); "0":
  // it was read as an existing title.
  char new_title_flag = '0';
  qv::records::TitleNumbering numbering;
  // What was shown for a title read from file: six texts of 20.
  char shown[6 * kTextWidth];
  // The title as LE-TITULO read it (YYYYMMDD), valid while `read_number` is
  // set: the title an alteration or deletion acts on.
  char read_title[qv::records::kPayableTitleLength];
  bool title_read = false;
  // The supplier the voucher names: the one read with the title or taken by
  // the look-up; blank when none was read.
  char supplier[qv::records::kPersonRecordLength];
};

class PayableEntry : qv::common::RegisterScreen {
 public:
  PayableEntry(EntryState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kAction), s_(s), p_(p) {}

  void Run();

 private:
  enum class Step { kFirst, kEntry, kEdit, kFinal, kEnd };

  char* db() { return s_.data; }
  char* user() { return p_.item(1); }
  char* image() { return s_.data + kTitle; }
  char* text(int index) { return s_.data + kTexts + index * kTextWidth; }

  // main.cc
  void Dialogue();
  Step FirstStep();
  Step EntryStep();
  Step EditStep();
  Step FinalStep();
  // "Z", "F" and "G", alike in the entry and edit steps: true with the
  // step that follows.
  bool LeaveBackOrPrint(Step* next);
  // A look-up code: the look-up. True when the code was one.
  bool LookUpCode();
  // title_read.cc
  // False when no number was reserved (the message shown).
  bool NewNumber();
  void ReleaseNumber();
  void ReadTitle();
  void ClearPickList();
  // lookups.cc
  void LookUp(const LookUpMember& m);
  qv::rf::RecordFile& RegisterFile(Register reg);
  // Reads the register by its prime key; accepts or refuses the record.
  void ReadAndAccept(const LookUpMember& m, const std::string& key);
  void Fail(const LookUpMember& m, const char* message);
  // store.cc
  void IncludeTitle();
  void AlterTitle();
  void DeleteTitle();
  // Reads the title read before with a lock: "" when it is there and
  // locked, else the refusal's text.
  std::string RereadLocked();
  // The form's title as the file keeps it: the uncharged cost centres
  // cleared on the form, then copied with its dates turned into YYYYMMDD.
  void FileImage(char* record);
  void Refuse(const std::string& text);
  // The store and, when it took effect, its audit line, as one run; the
  // store's status, or the commit's.
  qv::rf::Status StoreAudited(const std::function<qv::rf::Status()>& store, AuditKind kind,
                              const char* record);
  // voucher.cc
  void PrintVoucher();

  EntryState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvmap01
