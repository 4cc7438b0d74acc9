// Maintenance: insert, change and delete of the record a register's screen
// shows, the one way every register stores a record from its form.
//
// A register describes its record once (MaintainedRecord): the file it keeps
// (its descriptor gives the record length and the prime key), where the
// record image and the key lie on the form, the two texts of its own and its
// audit text. It keeps one Maintenance in its working storage, tells it when
// the screen starts or stops showing a record, and calls Insert, Change or
// Delete for the user's action; the routine makes every message call itself
// through the register's Dialog (the message field, or the run-time's
// message call for a data block without one) and leaves the screen that
// follows to the register.
//
// The rules, the same for every register:
//   * Nothing is stored unless the screen shows a record: read from the file
//     or prepared for a key not on file (Shown). Otherwise the routine says
//     `texts.open_first` and stores nothing. A register whose screen lets the
//     user type a record without a read (ShownUnread) has it inserted, but
//     never changed or deleted: those need a read.
//   * A change or a delete acts only on the record the screen shows: when the
//     key on the form is not the key it was shown under, the routine says
//     `texts.key_differs` and stores nothing. An insert stores the form's
//     image under the key on the form, so a new record under an edited key is
//     stored with an insert.
//   * A change or a delete reads the record under a lock first; the delete's
//     audit text comes from the record so read.
//   * A store that does not take effect says why, in the system's texts:
//     "Registro já existe" for a duplicate key, "Registro bloqueado" for a
//     record another workstation holds, "Registro inexistente" for one that is
//     not on file, otherwise the file-status text (common/file_status). A file
//     that does not open is answered the same way, with the open's status.
//   * Each insert, change or delete is one run (platform/recfile/run.h): the
//     store and its audit line (the operation's prefix, then the register's
//     fields of the record as stored; the delete's: as it was read) are owed
//     together, and the line is handed over once the run has committed; a
//     store that did not take effect rolls the run back and leaves no line.
//     The run begins after the checks and ends before any message, so it
//     never spans a form call that waits for the user.
// The file is opened for update with manual locks for the operation and
// closed after it, whatever the outcome, unless the register holds it open
// (MaintenanceWay).
//
// Use, in a register's working storage and its store actions:
//
//   const qv::common::MaintainedRecord kItemMaintenance = {
//       {kItem, kItem},             // image and key on the form
//       {"Informe o código e abra o item antes de incluir, alterar ou excluir",
//        "Código difere do item exibido"},
//       {"INCLUSÃO ...: ", "ALTERAÇÃO ...: ", "EXCLUSÃO ...: ", ItemAuditFields}};
//   Maintenance maintenance{kItemMaintenance, items, dialog, return_code};
//   ...
//   s_.maintenance.Shown();                  // after the screen's read
//   s_.maintenance.Change(user(), {ItemChecks, KeepMovementFields});
//   if (!leaving()) General();               // which calls Forget()
// (registers/items/store.cc). A prime key of several ranges takes the form's
// key range by range, in order; tests/common/maintenance_test.cc shows a
// record whose split key the form keeps apart from the image.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/audit/audit_log.h"
#include "common/dialog/dialog.h"
#include "common/file_status/file_status.h"
#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"

namespace qv::common {

// Where the record lies in the data block.
struct MaintenanceForm {
  int image_at;  // the record image, the file's record length
  int key_at;    // the key on the form, the prime key's length; the key's
                 // place in the image unless the form keeps it apart
};

// The register's own texts (UTF-8).
struct MaintenanceTexts {
  std::string_view open_first;   // a store asked for while no record is shown
  std::string_view key_differs;  // a change or delete under another key
};

// The audit text of each operation: its prefix, then `fields` of the record.
// A register that audits nothing leaves `fields` null.
struct MaintenanceAudit {
  std::string_view insert_prefix;
  std::string_view change_prefix;
  std::string_view delete_prefix;
  void (*fields)(AuditText& text, const char* record);
};

struct MaintainedRecord {
  MaintenanceForm form;
  MaintenanceTexts texts;
  MaintenanceAudit audit;
};

// A register's own steps of an insert or a change; either may be left empty.
struct MaintenanceRules {
  // The checks of the form's image, in their order: the refusal's text
  // (UTF-8), or an empty string when the image passes.
  std::function<std::string(const char* image)> check;
  // A change: `record` holds the form's image; it takes from `stored`, the
  // record read under the lock, the fields the screen must not set back.
  std::function<void(char* record, const char* stored)> keep;
  // An insert: `record` holds the form's image about to be written; it turns
  // what the screen holds into what the file keeps (a typed password into its
  // stored form).
  std::function<void(char* record)> prepare;
};

// How a register's dialogue differs from the common one; the defaults are
// the common way.
struct MaintenanceWay {
  // The register keeps its file open for update for its whole run and holds
  // the record it read under a lock across its screen: the routine neither
  // opens nor closes the file, and a change leaves the record locked.
  bool file_held_open = false;
  // The register's own message call (a message kind on its one screen, say);
  // by default the routine's Dialog shows the text through ShowMessage.
  std::function<void(std::string_view utf8)> say;
  // A delete that took effect: the register's own steps that must come
  // between the delete and its audit line (an employee's photo removed and
  // audited first), given the record as it was read under the lock.
  std::function<void(const char* deleted)> after_delete;
};

class Maintenance {
 public:
  // `file` is the register's file, its path set; `return_code` the
  // register's own, which every call of the routine updates as a form call
  // or the audit call returns.
  Maintenance(MaintainedRecord record, rf::RecordFile& file, dialog::Dialog& dialog,
              int& return_code, MaintenanceWay way = {});

  // The screen now shows a record: the key on the form is remembered as the
  // key of that record.
  void Shown();
  // The screen shows what the user typed without a read, and no record read
  // before: an insert may store it under the key on the form; a change or a
  // delete says `texts.open_first` until a read. A record shown before stays
  // the one a change or a delete acts on.
  void ShownUnread();
  // The screen shows no record (the general screen, a list, a failed read).
  void Forget() { shown_ = false; }
  bool shown() const { return shown_; }

  // Each returns true when the store took effect. After it the register
  // shows its next screen, unless a failed message call is making it leave.
  bool Insert(char* user, const MaintenanceRules& rules = {});
  bool Change(char* user, const MaintenanceRules& rules = {});
  bool Delete(char* user);

 private:
  // Refusals before any file is touched; true when the routine may go on.
  bool MayStore(bool needs_same_key, const MaintenanceRules* rules);
  std::string_view FormKey() const;
  char* Image() const;
  // Puts `key` into the prime key's ranges of `record`.
  void PlaceKey(char* record, std::string_view key) const;
  // Opens the file for update; reads the shown record under a lock when
  // `read` is set. The failure's text, or an empty string.
  std::string OpenFile(bool read, FileStep step);
  void Refuse(std::string_view text);
  // Owes the audit line of `record` to the run.
  void Audit(std::string_view prefix, char* user, const std::vector<char>& record);
  // Commits the run when nothing was refused, otherwise rolls it back, then
  // closes the file: the refusal's text, or the commit's failure, or "".
  std::string EndRun(rf::Run& run, std::string refused);
  // Says why the store did not take effect; true when it did.
  bool Finish(const std::string& refused);

  MaintainedRecord record_;
  MaintenanceWay way_;
  rf::RecordFile& file_;
  dialog::Dialog& dialog_;
  int& return_code_;
  bool shown_ = false;
  bool read_ = false;  // what is shown was read (or prepared by a read)
  std::string shown_key_;
};

}  // namespace qv::common
