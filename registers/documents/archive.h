// QVMAP17, the document archive of one owner (an employee): its working
// storage and its routines, one source file per routine group, each in the
// order the behaviour runs:
//   main.cc          the working storage, start-up (data root, "C:" when
//                    QVMAN.INI is missing; the register and the viewer
//                    settings created by an open for update when missing;
//                    first form call; the documents folder made current or
//                    created) and the main loop
//   initial_block.cc the data block's starting values
//   list.cc          ListDocuments, each pass: "LIMPA", the owner's list,
//                    "LE-NOME"
//   open.cc          "1" OpenDocument: the stored copy in its viewer
//   insert.cc        "B" InsertDocument: a copy stored with its entry
//   print.cc         "C" PrintDocumentList on the print spool
//   settings.cc      "A" MaintainViewerSettings and BrowseForFile
//   archive_rules.cc the rules: the type of a path, the source file's name,
//                    the list's lines, the browse mask
//
// Every operation opens the files it needs and closes them at its end. A
// read whose status is above "2" ends its pass or its operation; a file
// that did not open reads as empty. A failed form call ends the run.
#pragma once

#include <string>
#include <string_view>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "platform/recfile/recfile.h"
#include "registers/documents/layout.h"

namespace qvmap17 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;

struct ArchiveState : qv::frame::ProgramState {
  ArchiveState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char register_path[kPathWidth];  // \QV\DTA\QVMANF2.DTA
  char owner[6];                   // "0" and the employee code

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;        // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile settings;   // C:\QV\PRG\QVMAND1.DTA
  qv::rf::RecordFile documents;  // BASE
};

class DocumentArchive {
 public:
  DocumentArchive(ArchiveState& s, qv::frame::Params& p) : s_(s), d_(s.dialog), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  void Call(std::string_view procedure) { s_.return_code = d_.CallDialog(procedure); }
  void Message(std::string_view utf8) { s_.return_code = d_.ShowMessage(utf8); }
  bool failed() const { return d_.error_code() != 0; }
  // Data root up to its first blank, then the suffix.
  std::string OnDataRoot(std::string_view suffix) const;
  // The stored copy of an entry.
  std::string CopyPath(std::string_view sequence4, std::string_view type4) const;
  // The viewer setting of a key into the settings record area; false when
  // there is none (no record, or a file that did not open or read).
  bool ReadSetting(std::string_view key4);

  // list.cc
  void ListDocuments();
  // open.cc
  void OpenDocument();
  // insert.cc
  void InsertDocument();
  // print.cc
  void PrintDocumentList();
  // settings.cc
  void MaintainViewerSettings();
  void BrowseForFile();

  ArchiveState& s_;
  qv::dialog::Dialog& d_;
  qv::frame::Params& p_;
};

}  // namespace qvmap17
