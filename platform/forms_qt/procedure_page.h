// The screen of one procedure: its items in the order written, in boxes by
// their group labels (a label used twice is one box), fields with their
// labels (read-only where the procedure only shows them; a record shown
// whole shows its labelled fields), tables as grids, the buttons declared
// under a group in that group's box and the others in rows at the bottom,
// and the keys bound to action codes. Records given as one grid stand in rows
// under their columns' headings; the number fields of a column end at one
// edge, so that figures line up. An image item is a box that shows the
// picture its path field names, while its state holds. A button with a
// "when" test is enabled (and its key acts) only while the test holds (its
// field holds "1", or one of the values given).
//
// What the keys do, beside the definition's own bindings:
//   Enter  - in a table being edited: ends the cell's edit; in a pick list:
//            chooses the row under the cursor; in a file pick's list: opens
//            the folder, or takes the file and the Enter action; else the action bound to
//            Enter; else, on a screen that offers no action, OK; else the
//            next field.
//   Escape - the action bound to Escape (which "leaves": entries that are
//            not acceptable are dropped instead of holding the user back);
//            else, on a screen that offers no action, OK.
// A screen that offers no action code gets an "OK" that leaves the action
// code as it was.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/forms/definition.h"
#include "platform/forms/front_end.h"
#include "platform/forms_qt/editors.h"
#include "platform/forms_qt/table_item.h"

class QFormLayout;
class QPushButton;

namespace qv::forms_qt {

class FilePick;
class ImageBox;

class ProcedurePage : public QWidget {
  Q_OBJECT

 public:
  // What the user asked for.
  struct Request {
    enum class Kind { kAction, kChoose, kOk };
    Kind kind = Kind::kOk;
    char code = 0;
    bool leaving = false;          // the Escape action
    const TableItem* table = nullptr;
    int row = 0;                   // from 1
  };

  ProcedurePage(const qv::forms::Definition& def, const qv::forms::Procedure& proc,
                QWidget* parent);
  ~ProcedurePage() override;

  const qv::forms::Procedure& procedure() const { return proc_; }
  // What could not be laid out as written (an unknown key name), one line each.
  const std::vector<std::string>& problems() const { return problems_; }

  void OnRequest(std::function<void(const Request&)> handler) { handler_ = std::move(handler); }

  void Load(const qv::forms::FormCall& call);
  // Checks every changed entry and, when all are acceptable, writes them.
  // When `leaving`, entries that are not acceptable are dropped. On a refusal
  // nothing is written, the field is focused and `why` says what is wrong.
  bool Commit(qv::forms::FormCall& call, bool leaving, QString* why);
  // Puts the cursor where the user works: the field last used on this
  // screen, else the list of its file pick, else the first field that can be
  // changed, else the first button.
  void FocusStart();
  // Turns the page's keys on or off (only the page in front takes keys).
  void SetKeysActive(bool active);
  // The size that shows the whole screen without scrolling.
  QSize PreferredSize() const;
  // What Escape does; also closing the window.
  void Escape() { OnEscape(); }

 private:
  struct Section;
  static constexpr int kButtonsPerRow = 6;       // the row at the bottom
  static constexpr int kGroupButtonsPerRow = 3;  // a group's buttons
  static constexpr int kRowsPerColumn = 16;      // fields in one column

  // A button shown enabled only while its "when" test holds.
  struct Gate {
    QPushButton* button;
    const qv::forms::When* when;
  };

  void Build();
  // The items [first, end) of one grid, as one grid in the section.
  void AddGrid(Section& section, std::size_t first, std::size_t end);
  Section& SectionFor(const std::string& group);
  // The listing of a file-pick field, in the row below the field.
  void AddFilePick(QFormLayout& form, const qv::forms::ShowItem& item, const Editor& editor);
  QPushButton* MakeButton(const qv::forms::Button& b);
  void BindKeys();
  void Bind(const std::string& key, char code);
  void Ask(Request r);
  void OnEnter();
  void OnEscape();

  const qv::forms::Definition& def_;
  const qv::forms::Procedure& proc_;
  std::vector<std::unique_ptr<Editor>> editors_;
  std::vector<std::unique_ptr<TableItem>> tables_;
  std::vector<FilePick*> picks_;  // owned by the page's widgets
  std::vector<ImageBox*> images_;  // owned by the page's widgets
  std::vector<QObject*> shortcuts_;
  std::vector<std::pair<QKeySequence, char>> bound_;
  char enter_code_ = 0;
  char escape_code_ = 0;
  QPushButton* ok_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* bar_ = nullptr;
  std::vector<std::pair<std::string, std::unique_ptr<Section>>> sections_;
  QPointer<QWidget> last_focus_;
  std::function<void(const Request&)> handler_;
  std::vector<std::string> problems_;
  std::vector<Gate> gated_;
};

}  // namespace qv::forms_qt
