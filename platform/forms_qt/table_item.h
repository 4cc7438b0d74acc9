// A table a screen shows: its rows in use as a grid, the columns the
// procedure names (all leaf columns by default), the edit columns open for
// typing under the same rules as fields, and, for a pick list, the choice of
// a row (double-click, Enter, or the "Escolher" button) that copies the
// selection column into its target field and returns the selection's code.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/definition.h"
#include "platform/forms/front_end.h"

class QTableWidget;
class QPushButton;

namespace qv::forms_qt {

class TableItem {
 public:
  TableItem(const qv::forms::Definition& def, const qv::forms::ShowItem& item, QWidget* parent);

  // The grid, with its choose button below it for a pick list.
  QWidget* widget() const { return box_; }
  QTableWidget* view() const { return view_; }
  const qv::forms::ShowItem& item() const { return item_; }
  bool selectable() const { return item_.select_code != 0; }
  bool editable() const { return !item_.edit_columns.empty(); }

  // Called with the row (from 1) the user chose.
  void OnChoose(std::function<void(int row)> choose) { choose_ = std::move(choose); }
  // The row under the cursor (from 1), 0 when none.
  int CurrentRow() const;

  void Load(const qv::forms::FormCall& call);
  // The changed cells' bytes, checked; false with a reason naming the first
  // cell that is not acceptable. With `skip_bad` such cells are left out and
  // the answer is true.
  struct CellEntry {
    qv::forms::FieldRef ref;
    std::string bytes;
  };
  bool Entries(std::vector<CellEntry>* out, bool skip_bad, QString* why, int* bad_row,
               int* bad_column) const;
  // Copies row `row`'s selection column into the selection's target.
  void CopySelection(qv::forms::FormCall& call, int row) const;

 private:
  struct Column {
    std::string name;  // relative to a row
    QString label;
    bool editable = false;
    qv::forms::FieldRef prototype;  // of row 1, for the kind and the width
  };

  qv::forms::FieldRef Cell(int row, const Column& column) const;

  const qv::forms::Definition& def_;
  qv::forms::ShowItem item_;
  const qv::forms::TableDecl* table_;
  std::vector<Column> columns_;
  QWidget* box_;
  QTableWidget* view_;
  QPushButton* choose_button_ = nullptr;
  std::function<void(int)> choose_;
  std::vector<std::vector<QString>> shown_;  // per row, per column
};

}  // namespace qv::forms_qt
