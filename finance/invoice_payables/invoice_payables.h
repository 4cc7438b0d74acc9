// QVMAP05, the invoice payables import: its working storage and its routines.
//
// Called by the report launcher, with no items of its own (the user the
// launcher passes is never seen). It repeats its import cycle until the user
// leaves at "LEITURA" or "LE-NOME", or a form call fails.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   FORNECE  persons (QVMAN12.DTA): open for update from the issuer step's
//            start to its end, also while the user answers "TESTA-CAD"
//   MEMORIA  the supplier memory (QVMAN21.DTA): created empty at start when
//            missing; read and stored by the hand-off (hand_off.h)
//   CANCE    the register of imported and cancelled documents (QVMAN22.DTA):
//            opened for one check, one mark or one toggle (document_register.h)
// The copies in C:\QV\NML are read whole (document_list.h, document_reading.h).
//
// Sources, in the order the behaviour runs:
//   main.cc          entry, start-up, the work folders, the form loop,
//                    the list's clearing
//   import_cycle.cc  one cycle: "LEITURA", intake and list, "LE-NOME", the
//                    document's reading, the register and grace checks, the
//                    issuer, the hand-off, the mark and the copy's deletion
//   the rule files: intake, document_list, document_reading,
//   document_register, issuer, hand_off
#pragma once

#include <string>
#include <string_view>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "finance/invoice_payables/document_list.h"
#include "finance/invoice_payables/document_reading.h"
#include "finance/invoice_payables/layout.h"
#include "platform/recfile/recfile.h"

namespace qvmap05 {

inline constexpr char kFoldersNotCreatedText[] = "Pastas de trabalho não criadas ";

struct ImportState : qv::frame::ProgramState {
  ImportState();

  char data[block::kLength];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char person_path[qv::common::kDataPathWidth];
  char memory_path[qv::common::kDataPathWidth];
  char register_path[qv::common::kDataPathWidth];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile persons;
  qv::rf::RecordFile memory;
  qv::rf::RecordFile cancelled;

  DocumentList list;             // the rows "LE-NOME" offers, as this cycle built them
  FiscalDocumentData document;   // the document picked, as pass 2 read it
  std::string today;             // DATA-HOJE, YYYYMMDD, taken at each cycle's start
  bool leave = false;            // "F" at "LEITURA" or "LE-NOME", or a form call failed
};

class InvoicePayablesImport {
 public:
  explicit InvoicePayablesImport(ImportState& s) : s_(s), d_(s.dialog) {}

  // ImportMain: start-up, then the cycle until the user leaves.
  void Run();

 private:
  char* db() { return s_.data; }
  bool Failed() const { return d_.error_code() != 0; }
  void Call(std::string_view procedure);
  void Message(std::string_view utf8);

  // main.cc
  bool CreateWorkFolders();  // false: SINAL-ERRO "1"
  // import_cycle.cc
  void ImportCycle();
  void ToggleCancellation();
  bool TakeInAndList();      // false: nothing listed, or the user left
  bool ReadChosenDocument();  // false: the document is not imported in this cycle
  bool RegisterAndGraceChecks();
  bool Issuer();
  // The hand-off, then the supplier memory and the document's mark stored
  // together in one run, or neither.
  void HandOffAndMark();
  std::string CopyPath() const;

  ImportState& s_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);
void ClearDocumentList(char* data);

}  // namespace qvmap05
