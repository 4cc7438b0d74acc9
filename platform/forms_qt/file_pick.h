// The listing beside a file-pick field (`edit FIELD browse MASK`): the
// entries of the folder the mask names, read through the platform's folder
// scan (real names, sizes, folder flags; letter case ignored in the pattern).
// Folders come first, every one of them, so that the user can walk into them;
// then the files that match the mask's pattern; a ".." entry goes up, never
// above the root of the drive or share. The line above the list names the
// folder and the pattern; a folder that cannot be read lists nothing and the
// line below says so.
//
// The user opens a folder (or "..") by double-click or Enter, and picks a
// file by a click, which puts its full system path (folder + "\" + real name,
// cut to the field's width) into the field, or by double-click or Enter, which
// puts it there and asks for the screen's default action. Backspace goes up.
// Nothing here opens or runs a file: the pick only lists and names.
//
// Every call of the procedure lists the mask's folder afresh, since the
// program fills the mask before it calls.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/forms/definition.h"
#include "platform/forms/front_end.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv::forms_qt {

class FilePick : public QWidget {
  Q_OBJECT

 public:
  // `field` is the pick's field, `mask` the field the program fills.
  FilePick(const qv::forms::FieldRef& field, const qv::forms::FieldRef& mask,
           const std::string& name, QWidget* parent);

  // Called with the path the user picked (as the field shows it) and whether
  // the pick also asks for the default action.
  void OnPick(std::function<void(const QString& path, bool act)> pick) { pick_ = std::move(pick); }

  void Load(const qv::forms::FormCall& call);
  QTreeWidget* view() const { return view_; }
  // Enter on the list: opens the folder or picks the file under the cursor.
  void ActivateCurrent();
  // The folder listed, in the system's form.
  const std::string& folder() const { return folder_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Lists a folder; the entry named `current` (a folder just left) gets the
  // cursor, else the first.
  void List(const std::string& folder, const std::string& current = std::string());
  void Activate(QTreeWidgetItem* entry, bool act);
  void GoUp();

  qv::forms::FieldRef field_;
  qv::forms::FieldRef mask_;
  QLabel* where_;
  QTreeWidget* view_;
  QLabel* status_;
  std::string folder_;
  std::string pattern_;
  std::function<void(const QString&, bool)> pick_;
};

}  // namespace qv::forms_qt
