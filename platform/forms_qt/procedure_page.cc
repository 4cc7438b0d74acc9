#include "platform/forms_qt/procedure_page.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/forms_qt/definition_walk.h"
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

void ProcedurePage::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* sections = new QVBoxLayout(content);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);

  QFormLayout* form = nullptr;
  std::string group;
  for (const qv::forms::ShowItem& item : proc_.items) {
    if (form == nullptr || item.group != group) {
      group = item.group;
      QWidget* section = nullptr;
      if (group.empty()) {
        section = new QWidget(content);
      } else {
        auto* box = new QGroupBox(QString::fromStdString(group), content);
        section = box;
      }
      form = new QFormLayout(section);
      form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
      if (group.empty()) form->setContentsMargins(0, 0, 0, 0);
      sections->addWidget(section);
    }
    if (item.kind == qv::forms::ShowItem::Kind::kTable) {
      auto table = std::make_unique<TableItem>(def_, item, content);
      const qv::forms::TableDecl* decl = def_.FindTable(item.name);
      const std::string label = !item.label.empty() ? item.label : decl->label;
      if (!label.empty()) form->addRow(new QLabel(QString::fromStdString(label), content));
      form->addRow(table->widget());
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
    for (const std::string& leaf : LeafPaths(def_, item.name)) {
      const QString label = QString::fromStdString(
          LabelOf(def_, leaf, leaf == item.name ? item.label : std::string()));
      const bool message = !item.editable && leaf == def_.message_field;
      std::unique_ptr<Editor> editor =
          MakeEditor(def_, leaf, label, item.editable, message, content);
      if (editor == nullptr) {
        problems_.push_back(proc_.name + ": no field " + leaf);
        continue;
      }
      if (message) {
        form->addRow(editor->widget());
      } else {
        auto* caption = new QLabel(label + QStringLiteral(":"), content);
        caption->setBuddy(editor->widget());
        form->addRow(caption, editor->widget());
      }
      editors_.push_back(std::move(editor));
    }
  }
  sections->addStretch(1);

  auto* bar = new QWidget(this);
  AddButtons(bar);
  outer->addWidget(bar);
}

void ProcedurePage::AddButtons(QWidget* bar) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  for (const qv::forms::Button& b : proc_.buttons) {
    QString text = Plain(b.label);
    if (!b.key.empty()) text += QStringLiteral("  [") + QString::fromStdString(b.key) + u']';
    auto* button = new QPushButton(text, bar);
    button->setObjectName(QStringLiteral("button:") + QChar(b.code));
    button->setAutoDefault(false);
    const char code = b.code;
    connect(button, &QPushButton::clicked, this, [this, code] {
      Request r;
      r.kind = Request::Kind::kAction;
      r.code = code;
      r.leaving = code == escape_code_;
      Ask(r);
    });
    row->addWidget(button);
  }
  if (!proc_.OffersAny()) {
    ok_ = new QPushButton(QStringLiteral("OK"), bar);
    ok_->setObjectName(QStringLiteral("button:ok"));
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { Ask(Request{}); });
    row->addWidget(ok_);
  }
}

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
  for (QObject* s : shortcuts_) static_cast<QShortcut*>(s)->setEnabled(active);
}

void ProcedurePage::Ask(Request r) {
  if (handler_) handler_(r);
}

void ProcedurePage::OnEnter() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && isAncestorOf(button)) {
    button->click();
    return;
  }
  for (const auto& table : tables_) {
    QTableWidget* view = table->view();
    if (focus != nullptr && view->viewport()->isAncestorOf(focus)) {
      // A cell being edited: Enter ends the edit, as in any grid.
      focus->clearFocus();
      view->setFocus();
      return;
    }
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
}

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
  if (focus != nullptr && isAncestorOf(focus)) last_focus_ = focus;

  std::vector<std::pair<const Editor*, std::string>> writes;
  for (const auto& e : editors_) {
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
    if (!t->Entries(&cells, leaving, why, &row, &column)) {
      t->view()->setCurrentCell(row, column);
      t->view()->setFocus();
      return false;
    }
  }
  // Every entry is acceptable: only now does any of them reach the block.
  for (const auto& [editor, bytes] : writes) editor->Store(call, bytes);
  for (const TableItem::CellEntry& c : cells) {
    std::copy(c.bytes.begin(), c.bytes.end(), call.data() + c.ref.offset);
  }
  return true;
}

void ProcedurePage::FocusStart() {
  if (last_focus_ != nullptr && last_focus_->isVisibleTo(this) && last_focus_->isEnabled() &&
      last_focus_->focusPolicy() != Qt::NoFocus) {
    last_focus_->setFocus();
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
  if (QPushButton* first = findChild<QPushButton*>()) first->setFocus();
}

}  // namespace qv::forms_qt
