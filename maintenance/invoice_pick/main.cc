// QVMANX2, the register item pick of the invoice stock import: the invoice
// item's EAN and description shown, a search by EAN ("B", all 13 characters
// digits), by description ("D") or by code (any other) into up to 100 rows
// from the text onward in key order (no prefix test: the import's own list,
// not the item search of the registers), a code typed or chosen read and
// shown, then confirmed (the code handed back), "4" (a new item), "3"
// (abandon the import) or "2" (start over).
//
// The answer (item 4) is the code the dialog ended with. A forms failure
// after the first call ends the dialog with "Z" and a blank code, which the
// import takes as an abandon. Only class "0" is a record read: a search or a
// read that fails lists or shows nothing, and so does a search that meets a
// failure of the file part-way (the program has no message field to name
// it). The item file is only read.
//
// Files: C:\QV\PRG\QVMAN.INI (the data root), PRODUTO (QVMAN02.DTA, input,
// opened for each search and each read).
#include <cstring>
#include <string>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/records/item_record.h"
#include "maintenance/invoice_pick/layout.h"
#include "maintenance/invoice_pick/pick_rules.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"

namespace qvmanx2 {

namespace rec = qv::records;

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kCount, '0', 3);
}

struct PickState : qv::frame::ProgramState {
  PickState()
      : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, qv::dialog::kNoMessageField, 0},
               data, kSize),
        ini(qv::common::DataRootDescriptor()),
        items(rec::ItemFileDescriptor()) {
    SetStartingValues(data);
    qv::common::InitialDataRoot(data_root);
    ini.set_path(qv::common::kDataRootPath);
    files.Declare({&ini, &items});
  }
  char data[kSize];
  qv::dialog::Dialog dialog;
  char data_root[50];
  char item_path[100];
  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
};

class Pick {
 public:
  Pick(PickState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run() {
    qv::common::ReadDataRoot(s_.ini, s_.data_root);
    qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
    s_.items.set_path(std::string_view(s_.item_path, 100));
    const bool started = d_.StartDialog(SetStartingValues);
    s_.return_code = d_.return_code();
    if (!started) return;
    std::memset(p_.item(1), ' ', 20);
    const char answer = Dialog();
    p_.item(4)[0] = answer;
    if (answer == kLeaveCode) std::memset(p_.item(1), ' ', 20);
    if (!Failed()) s_.return_code = d_.CallDialog("TERMINA-PROGRAMA");
  }

 private:
  char* db() { return s_.data; }
  bool Failed() const { return d_.error_code() != 0; }
  bool Call(const char* procedure) {
    s_.return_code = d_.CallDialog(procedure);
    return !Failed();
  }
  static bool Leaves(char c) { return c == '3' || c == '4'; }

  // The dialog's steps; the code it ended with.
  char Dialog() {
    for (;;) {
      if (!Call("LIMPA-TELA")) return kLeaveCode;
      const std::string caption = Caption(p_.item(2));
      std::memcpy(db() + kCaption, caption.data(), 30);
      std::memcpy(db() + kInvoiceDescription, p_.item(3), 30);
      std::memcpy(db() + kSearchText, p_.item(3), 50);
      std::memset(db() + kItemArea, ' ', 20);
      if (!Call("DESABILITAR")) return kLeaveCode;
      if (Leaves(d_.action())) return d_.action();
      if (qv::sys::TrimRight(std::string_view(db() + kItemArea, 20)).empty()) {
        if (FillList(d_.action()) == 0) continue;
        if (!Call("LE-NOME")) return kLeaveCode;
        if (Leaves(d_.action())) return d_.action();
        if (d_.action() == '2') continue;
        if (qv::sys::TrimRight(std::string_view(db() + kItemArea, 20)).empty()) continue;
      }
      if (!ReadChosen()) continue;
      const bool called = Call("HABILITAR");
      s_.items.Close();
      if (!called) return kLeaveCode;
      if (Leaves(d_.action())) return d_.action();
      if (d_.action() == '2') continue;
      std::memcpy(p_.item(1), db() + kItemArea, 20);
      return d_.action();
    }
  }

  // The item whose code is in the item area, read into it; the file stays
  // open until the user has answered on it.
  bool ReadChosen() {
    qv::rf::RecordFile& items = s_.items;
    items.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
    if (!items.status().ok()) {
      items.Close();
      return false;
    }
    items.set_key_of_reference(rec::kItemKeyCode);
    std::memcpy(items.record(), db() + kItemArea, 20);
    if (!items.ReadKey().ok()) {
      items.Close();
      return false;
    }
    std::memcpy(db() + kItemArea, items.record(), rec::kItemRecordLength);
    return true;
  }

  // The list from the search text onward; the rows it filled.
  int FillList(char how) {
    qv::rf::RecordFile& items = s_.items;
    std::memset(db() + kCount, '0', 3);
    items.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
    int count = 0;
    if (items.status().ok()) {
      char* r = items.record();
      std::memset(r, ' ', rec::kItemRecordLength);
      const char* text = db() + kSearchText;
      bool positioned = false;
      if (how == 'B') {
        bool digits = true;
        for (int k = 0; k < 13; ++k) digits = digits && text[k] >= '0' && text[k] <= '9';
        if (digits) {
          std::memcpy(r + rec::item::kEan.offset, text, 13);
          items.set_key_of_reference(rec::kItemKeyEan);
          positioned = items.Start(qv::rf::Relation::kEqual).ok();
        }
      } else if (how == 'D') {
        std::memcpy(r + rec::item::kDescription.offset, text, 50);
        items.set_key_of_reference(rec::kItemKeyDescription);
        positioned = items.Start(qv::rf::Relation::kNotLess).ok();
      } else {
        std::memcpy(r, text, 20);
        items.set_key_of_reference(rec::kItemKeyCode);
        positioned = items.Start(qv::rf::Relation::kNotLess).ok();
      }
      const int most = how == 'B' ? 1 : kListed;
      qv::common::ReadPass pass;
      while (positioned && pass.Next(items)) {
        if (count == most) break;  // the 101st is read, not listed
        ListRow(db() + kList + count * kListRowWidth, items.record());
        ++count;
      }
      if (pass.failed()) count = 0;
      qv::sys::StoreLast(db() + kCount, 3, count);
    }
    items.Close();
    return count;
  }

  PickState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

}  // namespace qvmanx2

namespace {

void PickMain(qvmanx2::PickState& s, qv::frame::Params& p) { qvmanx2::Pick(s, p).Run(); }

// The code out (20), the invoice row (382), its description (50), the
// answer out (1).
constexpr qv::frame::ItemDecl kItems[] = {{20}, {382}, {50}, {1}};

}  // namespace

QV_MODULE(QVMANX2, qvmanx2::PickState, PickMain, kItems)
