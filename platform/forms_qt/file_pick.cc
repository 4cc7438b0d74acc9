/*
 * Shows one folder at a time as a list and hands the path of the chosen file to the pick_
 * callback. Load splits the mask field into a folder and pattern_ and calls List, which sets
 * folder_ and rebuilds the rows. Clicks, double clicks and ActivateCurrent go through Activate,
 * which lists another folder or reports a file; Backspace goes up. Names stay in the data block's
 * character set for path work and are converted only for display and for the callback. folder_
 * must stay in normal form, as the path rules expect it.
 */
#include "platform/forms_qt/file_pick.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/forms_qt/browse_paths.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace qv::forms_qt {
namespace {

enum EntryKind { kUp, kFolder, kFile };
constexpr int kKindRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;  // the real name's bytes

QString Screen(const std::string& cp1252) {
  return QString::fromStdString(qv::sys::ToUtf8(cp1252));
}

// "1.234.567", as figures are written on the screens.
QString Size(long long bytes) {
  QString digits = QString::number(bytes);
  // Works from the right, so that a dot put in does not shift the places still to come: 1234567
  // gets one at 4, then one at 1.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, u'.');
  return digits;
}

}  // namespace

// Only builds the widgets and their connections; the list stays empty until Load runs.
FilePick::FilePick(const qv::forms::FieldRef& field, const qv::forms::FieldRef& mask,
                   const std::string& name, QWidget* parent)
    : QWidget(parent), field_(field), mask_(mask) {
  setObjectName(QString::fromStdString("browse:" + name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  where_ = new QLabel(this);
  where_->setObjectName(QStringLiteral("browse-folder"));
  where_->setTextFormat(Qt::PlainText);
  layout->addWidget(where_);
  view_ = new QTreeWidget(this);
  view_->setObjectName(QString::fromStdString("browse-list:" + name));
  view_->setColumnCount(2);
  view_->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tamanho")});
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setAccessibleName(QStringLiteral("Arquivos da pasta"));
  view_->headerItem()->setTextAlignment(1, Qt::AlignRight);
  const QFontMetrics fm(view_->font());
  view_->setColumnWidth(0, fm.horizontalAdvance(QString(40, u'M')));
  view_->setMinimumWidth(fm.horizontalAdvance(QString(56, u'M')));
  view_->setMinimumHeight((fm.height() + 6) * 14);
  view_->installEventFilter(this);
  layout->addWidget(view_);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("browse-status"));
  status_->setTextFormat(Qt::PlainText);
  status_->setStyleSheet(QStringLiteral("color: #b00020;"));
  status_->hide();
  layout->addWidget(status_);

  // A single click leaves folders alone, and a double click on a file reaches pick_ with false
  // before it does with true.
  connect(view_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry, int) {
    if (entry->data(0, kKindRole).toInt() == kFile) Activate(entry, false);
  });
  connect(view_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* entry, int) { Activate(entry, true); });
}

void FilePick::Load(const qv::forms::FormCall& call) {
  const BrowseMask mask = SplitMask(
      std::string_view(call.data() + mask_.offset, static_cast<std::size_t>(mask_.length)));
  pattern_ = mask.pattern;
  std::string folder = mask.folder;
  // A mask without a drive or a share lies in the process's current folder.
  if (!HasRoot(folder)) {
    // With C:\QV as the current folder, the mask "DOC\*.PDF" lists C:\QV\DOC.
    folder = NormalFolder(ChildPath(qv::sys::CurrentFolder(), folder));
  }
  List(folder);
}

void FilePick::List(const std::string& folder, const std::string& current) {
  folder_ = folder;
  where_->setText(QStringLiteral("Pasta: ") + Screen(folder_) + QStringLiteral("   (") +
                  Screen(pattern_) + u')');
  view_->clear();
  int error = 0;
  // Scanned twice because a pattern such as "*.PDF" would leave out a folder named DOC: the first
  // scan gives the folders, the second the files.
  std::vector<qv::sys::FolderEntry> entries = qv::sys::ScanFolder(folder_, "*", &error);
  if (error == 0) {
    // Every folder, so that the user can walk into it; the files the pattern
    // names.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const qv::sys::FolderEntry& e) { return !e.is_folder; }),
                  entries.end());
    for (qv::sys::FolderEntry& e : qv::sys::ScanFolder(folder_, pattern_, &error)) {
      if (!e.is_folder) entries.push_back(std::move(e));
    }
  }
  if (error != 0) {
    status_->setText(QStringLiteral("Não foi possível ler a pasta ") + Screen(folder_));
    status_->show();
  } else {
    status_->clear();
    status_->hide();
  }
  const QIcon folder_icon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
  // Added even when the scan failed, so that the user can leave a folder that cannot be read.
  if (!IsRootFolder(folder_)) {
    auto* up = new QTreeWidgetItem(view_, {QStringLiteral("..")});
    up->setIcon(0, folder_icon);
    up->setData(0, kKindRole, kUp);
  }
  QTreeWidgetItem* at = nullptr;
  for (const qv::sys::FolderEntry& e : entries) {
    auto* entry = new QTreeWidgetItem(view_);
    entry->setText(0, Screen(e.name) + (e.is_folder ? QStringLiteral("\\") : QString()));
    entry->setIcon(0, e.is_folder ? folder_icon : file_icon);
    entry->setText(1, e.is_folder ? QStringLiteral("pasta") : Size(e.size));
    entry->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    entry->setData(0, kKindRole, e.is_folder ? kFolder : kFile);
    // The shown text is converted and, for a folder, ends in "\", so paths are built from these
    // bytes instead.
    entry->setData(0, kNameRole, QByteArray::fromStdString(e.name));
    if (e.is_folder && e.name == current) at = entry;
  }
  // Without a match the first row takes the cursor; an empty root has no row at all.
  if (at == nullptr) at = view_->topLevelItem(0);
  if (at != nullptr) view_->setCurrentItem(at);
}

void FilePick::GoUp() {
  if (IsRootFolder(folder_)) return;
  // The folder just left keeps the cursor, so that the keys go on from there.
  const std::string left = FolderName(folder_);
  // From C:\QV\DOC this lists C:\QV with the cursor on DOC.
  List(ParentFolder(folder_), left);
}

void FilePick::ActivateCurrent() {
  if (QTreeWidgetItem* entry = view_->currentItem()) Activate(entry, true);
}

void FilePick::Activate(QTreeWidgetItem* entry, bool act) {
  // Copied before the switch because List clears the view, which deletes `entry`. The ".." row
  // carries no name, and its case uses none.
  const std::string name = entry->data(0, kNameRole).toByteArray().toStdString();
  switch (entry->data(0, kKindRole).toInt()) {
    case kUp:
      GoUp();
      break;
    case kFolder:
      List(NormalFolder(ChildPath(folder_, name)));
      break;
    default: {
      // The field holds the path in the data block's characters, cut to its
      // width as anything typed into it would be.
      std::string path = ChildPath(folder_, name);
      // Cut while the path still has one byte per character, so that its size compares with the
      // field's width in the data block.
      if (path.size() > static_cast<std::size_t>(field_.length)) path.resize(field_.length);
      if (pick_) pick_(Screen(path), act);
      break;
    }
  }
}

bool FilePick::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
      GoUp();
      // Returning true keeps the key from the tree; Backspace with a modifier goes on to it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qv::forms_qt
