/*
 * Builds the screen of one procedure and carries entries between its widgets and the call's data
 * block. The constructor lays out the items and buttons, then binds the keys; Load fills the
 * widgets from a call, and Commit checks the entries before it writes them back. Button clicks,
 * shortcuts, table choices and file picks that act become a Request that goes through Ask to a
 * single handler, so no action runs here. The page keeps references and pointers into the
 * definition and the procedure, so both must outlive it.
 */
#include "platform/forms_qt/procedure_page.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/forms_qt/definition_walk.h"
#include "platform/forms_qt/file_pick.h"
#include "platform/forms_qt/image_box.h"
#include "platform/forms_qt/key_names.h"

namespace qv::forms_qt {
namespace {

QString Plain(const std::string& utf8) {
  // A definition's "&" is a character, not a mnemonic marker.
  return QString::fromStdString(utf8).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

ProcedurePage::ProcedurePage(const qv::forms::Definition& def, const qv::forms::Procedure& proc,
                             QWidget* parent)
    : QWidget(parent), def_(def), proc_(proc) {
  setObjectName(QString::fromStdString("procedure:" + proc.name));
  Build();
  BindKeys();
}

// One box of a screen: the items and buttons of one group label, in a frame
// titled with it ("" a plain area without a frame).
// A long group runs over several columns of fields side by side, so that a
// whole record fits a screen.
struct ProcedurePage::Section {
  QHBoxLayout* columns = nullptr;
  QFormLayout* form = nullptr;  // the column being filled
  int rows = 0;                 // in that column
  QGridLayout* buttons = nullptr;
  int button_count = 0;
  // Build gives the fields of each inner list one common width once all items are laid out.
  std::vector<std::vector<QWidget*>> figures;  // the number fields of each column

  // Gives the form that takes the next row and counts that row. With 16 rows to a column, the 17th
  // call starts a second form beside the first. A new form and a new entry in figures are made
  // together, so figures.back() belongs to the form just returned.
  QFormLayout* NextRow() {
    if (form == nullptr || rows >= kRowsPerColumn) {
      form = new QFormLayout();
      form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
      columns->addLayout(form);
      figures.emplace_back();
      rows = 0;
    }
    ++rows;
    return form;
  }
};

// Defined here because the page owns its sections through unique_ptr, and destroying them needs
// the complete Section type, which only this file has.
ProcedurePage::~ProcedurePage() = default;

// Finds the box of a group label or makes it at the end of the content area, so boxes stand in the
// order their labels are first used. Sections are held by pointer, so a reference returned earlier
// stays valid when sections_ grows.
ProcedurePage::Section& ProcedurePage::SectionFor(const std::string& group) {
  for (auto& [label, section] : sections_) {
    if (label == group) return *section;
  }
  QWidget* box = group.empty() ? new QWidget(content_)
                               : new QGroupBox(QString::fromStdString(group), content_);
  auto* column = new QVBoxLayout(box);
  if (group.empty()) column->setContentsMargins(0, 0, 0, 0);
  auto section = std::make_unique<Section>();
  section->columns = new QHBoxLayout();
  column->addLayout(section->columns);
  section->buttons = new QGridLayout();
  column->addLayout(section->buttons);
  static_cast<QVBoxLayout*>(content_->layout())->addWidget(box);
  sections_.emplace_back(group, std::move(section));
  return *sections_.back().second;
}

void ProcedurePage::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  content_ = new QWidget(scroll);
  // SectionFor and the closing stretch reach this layout through content_->layout(), so it has to
  // exist before the first item is laid out.
  new QVBoxLayout(content_);
  scroll->setWidget(content_);
  outer->addWidget(scroll, 1);

  for (std::size_t i = 0; i < proc_.items.size(); ++i) {
    const qv::forms::ShowItem& item = proc_.items[i];
    Section& section = SectionFor(item.group);
    if (item.grid != 0) {
      // Neighbouring items with the same grid number form one grid. If items 3, 4 and 5 share a
      // number, end becomes 6 and i is set to 5, so that the loop's own step goes on with item 6.
      // The same number used again after another item starts a separate grid.
      std::size_t end = i;
      while (end < proc_.items.size() && proc_.items[end].grid == item.grid) ++end;
      AddGrid(section, i, end);
      i = end - 1;
      continue;
    }
    if (item.kind == qv::forms::ShowItem::Kind::kImage) {
      auto* image = new ImageBox(item, content_);
      QFormLayout* form = section.NextRow();
      const std::string label = LabelOf(def_, item.name, item.label);
      auto* caption = new QLabel(QString::fromStdString(label) + QStringLiteral(":"), content_);
      caption->setBuddy(image);
      form->addRow(caption, image);
      images_.push_back(image);
      continue;
    }
    if (item.kind == qv::forms::ShowItem::Kind::kTable) {
      QFormLayout* form = section.NextRow();
      auto table = std::make_unique<TableItem>(def_, item, content_);
      const qv::forms::TableDecl* decl = def_.FindTable(item.name);
      const std::string label = !item.label.empty() ? item.label : decl->label;
      if (!label.empty()) form->addRow(new QLabel(QString::fromStdString(label), content_));
      form->addRow(table->widget());
      // The handler keeps the plain pointer because the unique_ptr is moved into tables_ below;
      // the move leaves the TableItem itself at the same address.
      TableItem* raw = table.get();
      table->OnChoose([this, raw](int row) {
        Request r;
        r.kind = Request::Kind::kChoose;
        r.table = raw;
        r.row = row;
        r.code = raw->item().select_code;
        Ask(r);
      });
      tables_.push_back(std::move(table));
      continue;
    }
    const qv::forms::FieldDecl* shown = DeclOf(def_, item.name);
    const bool whole_record = shown != nullptr && shown->kind == qv::forms::FieldKind::kRecord;
    for (const std::string& leaf : LeafPaths(def_, item.name)) {
      const qv::forms::FieldDecl* decl = DeclOf(def_, leaf);
      // A record shown whole shows its labelled fields: the others are the
      // layout's reserves and fillers.
      if (whole_record && (decl == nullptr || decl->label.empty())) continue;
      // The item's own label applies only when the leaf is the item itself. The leaves of a record
      // pass an empty label, since the record's label would otherwise stand beside each of its
      // fields.
      const QString label = QString::fromStdString(
          LabelOf(def_, leaf, leaf == item.name ? item.label : std::string()));
      const bool message = !item.editable && leaf == def_.message_field;
      std::unique_ptr<Editor> editor =
          MakeEditor(def_, leaf, label, item.editable, message, content_);
      // A field without an editor is noted and left out, and the rest of the screen is still
      // built.
      if (editor == nullptr) {
        problems_.push_back(proc_.name + ": no field " + leaf);
        continue;
      }
      QFormLayout* form = section.NextRow();
      // Only digit fields without a list of choices are lined up. This must follow NextRow, which
      // makes sure that figures has an entry for the current column.
      if (decl != nullptr && decl->kind == qv::forms::FieldKind::kDigits && decl->choices.empty()) {
        section.figures.back().push_back(editor->widget());
      }
      // The message field spans the whole row and has no caption.
      if (message) {
        form->addRow(editor->widget());
      } else {
        auto* caption = new QLabel(label + QStringLiteral(":"), content_);
        caption->setBuddy(editor->widget());
        form->addRow(caption, editor->widget());
      }
      // The listing takes a form row of its own, so when the field filled the 16th row the listing
      // opens the next column.
      if (!item.browse.empty() && leaf == item.name) AddFilePick(*section.NextRow(), item, *editor);
      editors_.push_back(std::move(editor));
    }
  }

  bar_ = new QWidget(this);
  auto* row = new QGridLayout(bar_);
  row->setContentsMargins(0, 0, 0, 0);
  int in_bar = 0;
  for (const qv::forms::Button& b : proc_.buttons) {
    QPushButton* button = MakeButton(b);
    if (b.group.empty()) {
      button->setParent(bar_);
      // With six buttons to a row, the seventh (in_bar = 6) goes to row 1, column 0.
      row->addWidget(button, in_bar / kButtonsPerRow, in_bar % kButtonsPerRow);
      ++in_bar;
    } else {
      Section& section = SectionFor(b.group);
      button->setParent(content_);
      section.buttons->addWidget(button, section.button_count / kGroupButtonsPerRow,
                                 section.button_count % kGroupButtonsPerRow);
      ++section.button_count;
    }
  }
  if (!proc_.OffersAny()) {
    ok_ = new QPushButton(QStringLiteral("OK"), bar_);
    ok_->setObjectName(QStringLiteral("button:ok"));
    ok_->setAutoDefault(false);
    // A default Request has kind kOk and code 0, so it names no action.
    connect(ok_, &QPushButton::clicked, this, [this] { Ask(Request{}); });
    row->addWidget(ok_, 0, 0, Qt::AlignRight);
  }
  // Added after the buttons, because a button's group may still have added a box above. The
  // stretch takes the spare height and keeps the boxes at the top.
  static_cast<QVBoxLayout*>(content_->layout())->addStretch(1);
  outer->addWidget(bar_);
  // Figures line up: the number fields of one column end at one edge.
  for (const auto& [label, section] : sections_) {
    for (const std::vector<QWidget*>& column : section->figures) {
      // Minimum widths of 40, 90 and 60 in one column all become a fixed 90. This waits until all
      // items are laid out, as a later item may add to a column of an earlier section.
      int widest = 0;
      for (QWidget* w : column) widest = std::max(widest, w->minimumWidth());
      for (QWidget* w : column) w->setFixedWidth(widest);
    }
  }
}

void ProcedurePage::AddGrid(Section& section, std::size_t first, std::size_t end) {
  const qv::forms::ShowItem& head = proc_.items[first];
  QFormLayout* form = section.NextRow();
  // NextRow has already counted one row, so a grid of three items counts as four. The count may
  // pass the column limit; the grid is not split, and the next NextRow call starts a new column.
  section.rows += static_cast<int>(end - first);  // a grid row takes a form row's room
  if (!head.grid_label.empty()) {
    form->addRow(new QLabel(QString::fromStdString(head.grid_label), content_));
  }
  auto* box = new QWidget(content_);
  box->setObjectName(QString::fromStdString("grid:" + head.name));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);
  // The columns: the labelled fields of the rows' layout, in order.
  const qv::forms::FieldDecl* row_decl = DeclOf(def_, head.name);
  std::vector<const qv::forms::FieldDecl*> columns;
  // The layout of the first item sets the columns for the whole grid; the layouts of the later
  // items are not looked at.
  for (const qv::forms::FieldDecl& f : def_.layouts[row_decl->layout].fields) {
    if (!f.label.empty()) columns.push_back(&f);
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    auto* heading = new QLabel(QString::fromStdString(columns[c]->label), box);
    const bool figure = columns[c]->kind == qv::forms::FieldKind::kDigits;
    // Row 0 holds the headings and column 0 the row labels, so field c stands in grid column c +
    // 1.
    grid->addWidget(heading, 0, static_cast<int>(c) + 1, figure ? Qt::AlignRight : Qt::AlignLeft);
  }
  for (std::size_t r = first; r < end; ++r) {
    const qv::forms::ShowItem& row = proc_.items[r];
    const int at = static_cast<int>(r - first) + 1;
    grid->addWidget(new QLabel(QString::fromStdString(LabelOf(def_, row.name, row.label)), box),
                    at, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string path = row.name + "." + columns[c]->name;
      // A cell has no caption beside it, so its label joins the row's label and the column's, as
      // in "Total - Value".
      const QString label = QString::fromStdString(LabelOf(def_, row.name, row.label) + " - " +
                                                   columns[c]->label);
      std::unique_ptr<Editor> editor = MakeEditor(def_, path, label, row.editable, false, box);
      // A missing field leaves its cell empty and the other cells in their places, since positions
      // come from r and c and not from a running count.
      if (editor == nullptr) {
        problems_.push_back(proc_.name + ": no field " + path);
        continue;
      }
      const bool figure = columns[c]->kind == qv::forms::FieldKind::kDigits;
      grid->addWidget(editor->widget(), at, static_cast<int>(c) + 1,
                      figure ? Qt::AlignRight : Qt::AlignLeft);
      editors_.push_back(std::move(editor));
    }
  }
  // With three fields, columns 0 to 3 are in use and column 4 takes the spare width, which keeps
  // the cells together at the left.
  grid->setColumnStretch(static_cast<int>(columns.size()) + 1, 1);
  form->addRow(box);
}

// Puts a folder listing under a field. It needs a line edit to receive the path, and both the
// field and its mask must resolve; otherwise the field stays on the screen without a listing and
// the reason goes to problems_.
void ProcedurePage::AddFilePick(QFormLayout& form, const qv::forms::ShowItem& item,
                                const Editor& editor) {
  qv::forms::FieldRef field, mask;
  std::string why;
  auto* line = qobject_cast<QLineEdit*>(editor.widget());
  if (line == nullptr || !qv::forms::ResolveField(def_, item.name, &field, &why) ||
      !qv::forms::ResolveField(def_, item.browse, &mask, &why)) {
    problems_.push_back(proc_.name + ": no file pick for " + item.name);
    return;
  }
  auto* pick = new FilePick(field, mask, item.name, content_);
  pick->OnPick([this, line](const QString& path, bool act) {
    line->setText(path);
    // Shows a long path from its beginning, as setText leaves the cursor at the end.
    line->setCursorPosition(0);
    // A file taken by double-click or Enter also takes the screen's default
    // action, as choosing a row of a pick list does.
    if (act && enter_code_ != 0) {
      Request r;
      r.kind = Request::Kind::kAction;
      r.code = enter_code_;
      Ask(r);
    }
  });
  form.addRow(pick);
  picks_.push_back(pick);
}

// Makes a button without a parent; Build gives it one when it places it in the bar or in a group's
// box.
QPushButton* ProcedurePage::MakeButton(const qv::forms::Button& b) {
  QString text = Plain(b.label);
  if (!b.key.empty()) text += QStringLiteral("  [") + QString::fromStdString(b.key) + u']';
  auto* button = new QPushButton(text);
  // Ask recognises a gated button by the last character of this name, so the action code has to
  // stay at its end.
  button->setObjectName(QStringLiteral("button:") + QChar(b.code));
  // An auto-default button in a dialog would answer Enter by itself. Here Enter is left to
  // OnEnter, which looks at the focus first.
  button->setAutoDefault(false);
  const char code = b.code;
  // The gate points into the procedure's own button, so b must be a reference to that button and
  // not to a temporary copy.
  if (!b.when.field.empty()) gated_.push_back({button, &b.when});
  connect(button, &QPushButton::clicked, this, [this, code] {
    Request r;
    r.kind = Request::Kind::kAction;
    r.code = code;
    // Compared at the click and not when the button is made, because BindKeys sets escape_code_
    // only after Build has made the buttons.
    r.leaving = code == escape_code_;
    Ask(r);
  });
  return button;
}

// The content and the bar stand one above the other, so their heights add up while the wider of
// the two sets the width.
QSize ProcedurePage::PreferredSize() const {
  const QSize content = content_->sizeHint();
  const QSize bar = bar_->sizeHint();
  const QMargins m = layout()->contentsMargins();
  // Room for a vertical scroll bar, should the screen be too small after all.
  return QSize(std::max(content.width() + 24, bar.width()) + m.left() + m.right(),
               content.height() + bar.height() + layout()->spacing() + m.top() + m.bottom());
}

// Ties a key name to an action code. Plain Enter and Escape only record their code, the first one
// winning, because what they do depends on the focus and the screen; BindKeys gives them their own
// shortcuts. Any other key gets a shortcut that asks for the action directly.
void ProcedurePage::Bind(const std::string& key, char code) {
  if (IsEnterKey(key)) {
    if (enter_code_ == 0) enter_code_ = code;
    return;
  }
  if (IsEscapeKey(key)) {
    if (escape_code_ == 0) escape_code_ = code;
    return;
  }
  const QList<QKeySequence> sequences = KeySequences(key);
  if (sequences.isEmpty()) {
    problems_.push_back(proc_.name + ": \"" + key + "\" is not a key name");
    return;
  }
  for (const QKeySequence& seq : sequences) {
    // One key, one action: the first binding wins, as two shortcuts on one
    // key would leave Qt to take neither.
    bool taken = false;
    for (const auto& [bound, c] : bound_) taken = taken || bound == seq;
    if (taken) continue;
    bound_.emplace_back(seq, code);
    auto* shortcut = new QShortcut(seq, this);
    connect(shortcut, &QShortcut::activated, this, [this, code] {
      Request r;
      r.kind = Request::Kind::kAction;
      r.code = code;
      r.leaving = code == escape_code_;
      Ask(r);
    });
    shortcuts_.push_back(shortcut);
  }
}

// Buttons are bound before the separate key bindings, so when both name the same key the button
// keeps it. The Enter and Escape shortcuts are made even if nothing is bound to them, since
// OnEnter and OnEscape have other uses for these keys.
void ProcedurePage::BindKeys() {
  for (const qv::forms::Button& b : proc_.buttons) {
    if (!b.key.empty()) Bind(b.key, b.code);
  }
  for (const qv::forms::KeyBinding& k : proc_.keys) Bind(k.key, k.code);
  for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(QKeySequence(key), this);
    connect(enter, &QShortcut::activated, this, [this] { OnEnter(); });
    shortcuts_.push_back(enter);
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { OnEscape(); });
  shortcuts_.push_back(escape);
}

void ProcedurePage::SetKeysActive(bool active) {
  // The cast holds because only QShortcut objects are put into shortcuts_.
  for (QObject* s : shortcuts_) static_cast<QShortcut*>(s)->setEnabled(active);
}

void ProcedurePage::Ask(Request r) {
  // The key of a button shown disabled does nothing either.
  if (r.kind == Request::Kind::kAction) {
    // The test goes by action code and not by key: while the button with code 'A' is disabled, a
    // separate key bound to 'A' is dropped too. Row choices and OK are not tested.
    for (const Gate& g : gated_) {
      if (!g.button->isEnabled() && g.button->objectName().endsWith(QChar(r.code))) return;
    }
  }
  if (handler_) handler_(r);
}

// The cases run from the focused widget to the screen as a whole, and their order matters: if the
// action bound to Enter came first, it would fire while a table cell was still being edited or
// when the user meant to press the focused button.
void ProcedurePage::OnEnter() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && isAncestorOf(button)) {
    button->click();
    return;
  }
  for (FilePick* pick : picks_) {
    if (focus == pick->view()) {
      pick->ActivateCurrent();
      return;
    }
  }
  for (const auto& table : tables_) {
    QTableWidget* view = table->view();
    // An open cell editor is a child of the table's viewport, while a table that is merely focused
    // has the focus itself; this tells editing from choosing.
    if (focus != nullptr && view->viewport()->isAncestorOf(focus)) {
      // A cell being edited: Enter ends the edit, as in any grid.
      focus->clearFocus();
      view->setFocus();
      return;
    }
    // Rows count from 1, so a current row of 0 gives nothing to choose and Enter falls through to
    // the cases below.
    if (table->selectable() && focus == view && table->CurrentRow() > 0) {
      Request r;
      r.kind = Request::Kind::kChoose;
      r.table = table.get();
      r.row = table->CurrentRow();
      r.code = table->item().select_code;
      Ask(r);
      return;
    }
  }
  if (enter_code_ != 0) {
    Request r;
    r.kind = Request::Kind::kAction;
    r.code = enter_code_;
    Ask(r);
  } else if (!proc_.OffersAny()) {
    Ask(Request{});
  } else {
    focusNextChild();
  }
}

// On a screen that offers actions but binds none to Escape, the key does nothing.
void ProcedurePage::OnEscape() {
  if (escape_code_ != 0) {
    Request r;
    r.kind = Request::Kind::kAction;
    r.code = escape_code_;
    r.leaving = true;
    Ask(r);
  } else if (!proc_.OffersAny()) {
    Ask(Request{});
  }
}

void ProcedurePage::Load(const qv::forms::FormCall& call) {
  for (const auto& e : editors_) e->Load(call);
  for (const auto& t : tables_) t->Load(call);
  for (FilePick* pick : picks_) pick->Load(call);
  for (ImageBox* image : images_) image->Load(call);
  // Gates are tested against the data block and only here, so an entry typed into a field does not
  // change a button until the next Load.
  for (const Gate& g : gated_) g.button->setEnabled(g.when->Holds(def_, call.data()));
}

// Works in two passes, first gathering the bytes of the changed entries and then storing them, so
// that a refusal halfway leaves the data block as it was. On a refusal the reason is written
// through why, which must therefore point to a string.
bool ProcedurePage::Commit(qv::forms::FormCall& call, bool leaving, QString* why) {
  QWidget* focus = QApplication::focusWidget();
  for (const auto& table : tables_) {
    // An open cell editor hands its text to the grid when it loses the focus.
    if (focus != nullptr && table->view()->viewport()->isAncestorOf(focus)) {
      focus->clearFocus();
      table->view()->setFocus();
      focus = table->view();
    }
  }
  // Remembered for FocusStart. A focus outside this page is ignored, so the earlier place is kept.
  if (focus != nullptr && isAncestorOf(focus)) last_focus_ = focus;

  std::vector<std::pair<const Editor*, std::string>> writes;
  for (const auto& e : editors_) {
    // Unchanged fields are skipped, so their bytes in the block stay exactly as the program left
    // them.
    if (!e->editable() || !e->Changed()) continue;
    std::string bytes;
    QString reason;
    if (!e->Entry(&bytes, &reason)) {
      if (leaving) continue;
      *why = e->label() + QStringLiteral(": ") + reason;
      e->widget()->setFocus();
      return false;
    }
    writes.emplace_back(e.get(), std::move(bytes));
  }
  std::vector<TableItem::CellEntry> cells;
  for (const auto& t : tables_) {
    int row = 0, column = 0;
    // On a refusal row and column name the cell at fault, and the cursor is put there. When
    // leaving, the table is told so through the flag.
    if (!t->Entries(&cells, leaving, why, &row, &column)) {
      t->view()->setCurrentCell(row, column);
      t->view()->setFocus();
      return false;
    }
  }
  // Every entry is acceptable: only now does any of them reach the block.
  for (const auto& [editor, bytes] : writes) editor->Store(call, bytes);
  for (const TableItem::CellEntry& c : cells) {
    // The copy runs for the length of the entry and not of the field, so an entry has to be no
    // longer than the field it belongs to.
    std::copy(c.bytes.begin(), c.bytes.end(), call.data() + c.ref.offset);
  }
  return true;
}

void ProcedurePage::FocusStart() {
  // The remembered widget may be gone, in which case the QPointer is null, or disabled by a gate
  // in the last Load, so it is tested before use. isVisibleTo asks whether it would show once the
  // page does, which also works before the page is on screen.
  if (last_focus_ != nullptr && last_focus_->isVisibleTo(this) && last_focus_->isEnabled() &&
      last_focus_->focusPolicy() != Qt::NoFocus) {
    last_focus_->setFocus();
    return;
  }
  // A screen with a file pick is worked from its list.
  if (!picks_.empty()) {
    picks_.front()->view()->setFocus();
    return;
  }
  for (const auto& e : editors_) {
    if (e->editable()) {
      e->widget()->setFocus();
      return;
    }
  }
  for (const auto& t : tables_) {
    if (t->editable() || t->selectable()) {
      t->view()->setFocus();
      return;
    }
  }
  // Reached only when the screen has no file pick, no editable field and no table that can be
  // edited or chosen from.
  if (QPushButton* first = findChild<QPushButton*>()) first->setFocus();
}

}  // namespace qv::forms_qt
