/*
 * Shows a table of the data block as a grid, and turns the user's changes back into bytes. The
 * constructor resolves each column once, for row 1, and Cell shifts that prototype to any other
 * row. Load fills the grid and remembers the text of every cell in shown_; Entries compares
 * against it, so it reports only cells whose text differs. In a pick list, a double-click or the
 * button passes the row to choose_, and CopySelection copies that row's value into the target
 * field. Rows count from 1 here and from 0 in the Qt view.
 */
#include "platform/forms_qt/table_item.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "platform/forms_qt/definition_walk.h"
#include "platform/forms_qt/editors.h"
#include "platform/forms_qt/field_text.h"
#include "platform/forms_qt/validators.h"

namespace qv::forms_qt {
namespace {

using qv::forms::FieldKind;
using qv::forms::FieldRef;

// Cell editors take the same keystroke filters as the fields of their kind.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(std::vector<FieldRef> prototypes, QObject* parent)
      : QStyledItemDelegate(parent), prototypes_(std::move(prototypes)) {}

  // The column number indexes prototypes_, so that list must keep the order of the view's columns.
  // A raw field gets the plain text filter whatever its kind. The filters act on typing only;
  // Entries checks the finished text through EntryBytes.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* line = new QLineEdit(parent);
    const FieldRef& f = prototypes_[static_cast<std::size_t>(index.column())];
    if (f.kind == FieldKind::kDigits && !f.raw) {
      line->setValidator(new DigitsValidator(f, line));
      // Two characters more than the field holds: a length of 7 accepts 9.
      line->setMaxLength(f.length + 2);
    } else if (f.kind == FieldKind::kDate && !f.raw) {
      line->setValidator(new DateValidator(line));
      line->setMaxLength(10);
    } else {
      line->setValidator(new TextValidator(f.length, line));
      line->setMaxLength(f.length);
    }
    if (f.password) line->setEchoMode(QLineEdit::Password);
    return line;
  }

 private:
  std::vector<FieldRef> prototypes_;
};

}  // namespace

// The item must name a table of the definition, as table_ is used without a null test.
TableItem::TableItem(const qv::forms::Definition& def, const qv::forms::ShowItem& item,
                     QWidget* parent)
    : def_(def), item_(item), table_(def.FindTable(item.name)) {
  box_ = new QWidget(parent);
  auto* layout = new QVBoxLayout(box_);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QTableWidget(box_);
  view_->setObjectName(QString::fromStdString("table:" + item.name));
  layout->addWidget(view_);

  // An item that lists no columns shows all the leaf columns of the table.
  const std::vector<std::string> names =
      item.columns.empty() ? LeafColumns(def, *table_) : item.columns;
  std::vector<FieldRef> prototypes;
  QStringList headers;
  for (const std::string& name : names) {
    // A listed column that is a record shows as its leaf columns.
    for (const std::string& leaf : LeafPaths(def, item.name + "[1]." + name)) {
      Column c;
      // Cuts off the table name and the four characters "[1].": for a table ITEMS, "ITEMS[1].CODE"
      // loses 9 characters and leaves "CODE".
      c.name = leaf.substr(item.name.size() + 4);
      c.label = QString::fromStdString(LabelOf(def, leaf, ""));
      // Looks up the listed name, not the leaf, so naming a record in edit_columns makes all its
      // leaf columns editable.
      c.editable = std::find(item.edit_columns.begin(), item.edit_columns.end(), name) !=
                   item.edit_columns.end();
      std::string why;
      // Resolved in row 1, which is the base Cell counts from.
      qv::forms::ResolveField(def, leaf, &c.prototype, &why);
      prototypes.push_back(c.prototype);
      headers << c.label;
      columns_.push_back(std::move(c));
    }
  }
  view_->setColumnCount(static_cast<int>(columns_.size()));
  view_->setHorizontalHeaderLabels(headers);
  view_->setItemDelegate(new CellDelegate(std::move(prototypes), view_));
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  const QFontMetrics fm(view_->font());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // The wider of content and heading counts, measured in zeros. Ten display columns under a
    // heading of 4 characters, with zeros 8 pixels wide, give 80 + 12 = 92 pixels.
    const int chars = std::max(DisplayColumns(columns_[i].prototype),
                               static_cast<int>(columns_[i].label.size()));
    view_->setColumnWidth(static_cast<int>(i), fm.horizontalAdvance(QString(chars, u'0')) + 12);
  }
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setAlternatingRowColors(true);
  // Room for the heading and six rows, however few are in use.
  view_->setMinimumHeight(view_->verticalHeader()->defaultSectionSize() * 6 +
                          view_->horizontalHeader()->sizeHint().height());
  view_->setEditTriggers(editable() ? QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
  if (selectable()) {
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // In a pick list a double-click chooses; editing (if any) is by key.
    if (editable()) {
      view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    }
    // choose_ is tested at the click, not here, so it may be set after construction. It takes rows
    // counted from 1, hence the + 1.
    QObject::connect(view_, &QTableWidget::cellDoubleClicked, view_, [this](int row, int) {
      if (choose_) choose_(row + 1);
    });
    choose_button_ = new QPushButton(QStringLiteral("Escolher"), box_);
    choose_button_->setObjectName(QString::fromStdString("choose:" + item.name));
    choose_button_->setAutoDefault(false);
    QObject::connect(choose_button_, &QPushButton::clicked, view_, [this] {
      // CurrentRow gives 0 when no row is current, and the button then does nothing.
      if (choose_ && CurrentRow() > 0) choose_(CurrentRow());
    });
    layout->addWidget(choose_button_, 0, Qt::AlignLeft);
  }
}

// Counts from 1; 0 means there is no current row, as in an empty table.
int TableItem::CurrentRow() const {
  const int row = view_->currentRow();
  return row >= 0 && row < view_->rowCount() ? row + 1 : 0;
}

// Row 1 is the prototype itself. With a prototype offset of 120 and rows of 40 bytes, row 3 lies
// at 120 + 2 * 40 = 200.
FieldRef TableItem::Cell(int row, const Column& column) const {
  FieldRef ref = column.prototype;
  ref.offset += (row - 1) * table_->row_length;
  return ref;
}

// Rebuilds every cell from the call's data, so text typed but not yet taken through Entries is
// lost.
void TableItem::Load(const qv::forms::FormCall& call) {
  const int rows = RowsInUse(def_, *table_, call.data());
  // Read before the rows are rebuilt, which may move or drop the current cell.
  const int keep = CurrentRow();
  view_->clearContents();
  view_->setRowCount(rows);
  shown_.assign(static_cast<std::size_t>(rows), {});
  for (int r = 1; r <= rows; ++r) {
    auto& row_shown = shown_[static_cast<std::size_t>(r - 1)];
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const FieldRef ref = Cell(r, columns_[c]);
      const QString text = DisplayText(ref, call.data());
      // The baseline for Entries: it must be the very text put into the cell, or untouched cells
      // would count as changed.
      row_shown.push_back(text);
      auto* cell = new QTableWidgetItem(text);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (columns_[c].editable) flags |= Qt::ItemIsEditable;
      cell->setFlags(flags);
      if (ref.kind == FieldKind::kDigits && !ref.raw) {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      view_->setItem(r - 1, static_cast<int>(c), cell);
    }
  }
  // Keeps the user's row where it still exists: row 5 of a table now 3 long becomes row 3, and no
  // row becomes row 1. The test for rows matters because std::clamp requires its lower bound not
  // to exceed the upper.
  if (rows > 0) view_->setCurrentCell(std::clamp(keep, 1, rows) - 1, 0);
}

// Goes row by row and stops at the first entry that cannot be converted, unless skip_bad passes
// over it. Nothing is written to the data block here. On failure out still holds the entries found
// before the bad one, so a caller must look at the result before using them.
bool TableItem::Entries(std::vector<CellEntry>* out, bool skip_bad, QString* why, int* bad_row,
                        int* bad_column) const {
  for (int r = 1; r <= static_cast<int>(shown_.size()); ++r) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (!columns_[c].editable) continue;
      const QTableWidgetItem* cell = view_->item(r - 1, static_cast<int>(c));
      // A cell changed and then set back to its old text is no entry.
      if (cell == nullptr || cell->text() == shown_[static_cast<std::size_t>(r - 1)][c]) continue;
      CellEntry e;
      e.ref = Cell(r, columns_[c]);
      QString reason;
      if (!EntryBytes(e.ref, cell->text(), &e.bytes, &reason)) {
        if (skip_bad) continue;
        *why = columns_[c].label + QStringLiteral(", linha %1: ").arg(r) + reason;
        *bad_row = r - 1;
        *bad_column = static_cast<int>(c);
        return false;
      }
      out->push_back(std::move(e));
    }
  }
  return true;
}

// The row counts from 1 and becomes part of the path, as in "ITEMS[2].CODE" for row 2. If either
// field does not resolve, the target keeps its value.
void TableItem::CopySelection(qv::forms::FormCall& call, int row) const {
  FieldRef from, to;
  std::string why;
  if (!qv::forms::ResolveField(def_, item_.name + "[" + std::to_string(row) + "]." +
                                         item_.select_column,
                               &from, &why) ||
      !qv::forms::ResolveField(def_, item_.select_into, &to, &why)) {
    return;
  }
  // Source and target lie in the same data block, and memmove allows them to overlap.
  std::memmove(call.data() + to.offset, call.data() + from.offset, static_cast<std::size_t>(to.length));
}

}  // namespace qv::forms_qt
