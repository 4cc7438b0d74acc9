#include "platform/forms_qt/editors.h"

#include <QComboBox>
#include <algorithm>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "platform/forms/field_value.h"
#include "platform/forms_qt/definition_walk.h"
#include "platform/forms_qt/field_text.h"
#include "platform/forms_qt/validators.h"

namespace qv::forms_qt {
namespace {

using qv::forms::FieldKind;
using qv::forms::FieldRef;
using qv::forms::FormCall;

class LineEditor : public Editor {
 public:
  LineEditor(std::string path, const FieldRef& ref, QString label, bool editable, QWidget* parent)
      : Editor(std::move(path), ref, std::move(label), editable), line_(new QLineEdit(parent)) {
    line_->setObjectName(QString::fromStdString(path_));
    line_->setAccessibleName(label_);
    line_->setReadOnly(!editable);
    if (!editable) {
      // Shown, not typed into: no frame, the window's own background, and
      // Tab and Enter pass it by.
      line_->setFocusPolicy(Qt::ClickFocus);
      line_->setFrame(false);
      line_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    }
    if (ref.password) line_->setEchoMode(QLineEdit::Password);
    if (ref.kind == FieldKind::kDigits && !ref.raw) {
      line_->setValidator(new DigitsValidator(ref, line_));
      line_->setAlignment(Qt::AlignRight);
      // Digits, signs, the separator: as many characters as the field can hold
      // with every leading zero typed.
      line_->setMaxLength(ref.length + 2);
    } else if (ref.kind == FieldKind::kDate && !ref.raw) {
      line_->setValidator(new DateValidator(line_));
      line_->setMaxLength(10);
      line_->setPlaceholderText(editable ? QStringLiteral("DD/MM/AAAA") : QString());
    } else {
      line_->setValidator(new TextValidator(ref.length, line_));
      line_->setMaxLength(ref.length);
    }
    // As wide as the field's characters, so the screen shows its size.
    const QFontMetrics fm(line_->font());
    line_->setFixedWidth(fm.horizontalAdvance(QString(DisplayColumns(ref), u'0')) + 16);
  }

  QWidget* widget() const override { return line_; }

  void Load(const FormCall& call) override {
    shown_ = DisplayText(ref_, call.data(), nullptr);
    line_->setText(shown_);
    line_->setCursorPosition(0);
    line_->setModified(false);
  }

  // Compared with what Load showed, not by the modified flag, which a
  // keystroke filter that rewrites the text (composing an accent) resets.
  // A password is never shown, so what it sends is what the user sees: the
  // entry typed into this window, an empty one when nothing was typed, never
  // a password left in the data block by an earlier window.
  bool Changed() const override {
    return editable_ && (ref_.password || line_->text() != shown_);
  }

  bool Entry(std::string* bytes, QString* why) const override {
    return EntryBytes(ref_, line_->text(), bytes, why);
  }

 private:
  QLineEdit* line_;
  QString shown_;
};

// The message field: wrapped text, in the error colour when the message kind
// field says "X".
class MessageEditor : public Editor {
 public:
  MessageEditor(std::string path, const FieldRef& ref, QString label, const FieldRef* kind,
                QWidget* parent)
      : Editor(std::move(path), ref, std::move(label), false), text_(new QLabel(parent)) {
    text_->setObjectName(QString::fromStdString(path_));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (kind != nullptr) {
      has_kind_ = true;
      kind_ = *kind;
    }
  }

  QWidget* widget() const override { return text_; }

  void Load(const FormCall& call) override {
    text_->setText(DisplayText(ref_, call.data(), nullptr));
    const bool error = has_kind_ && call.data()[kind_.offset] == 'X';
    text_->setStyleSheet(error ? QStringLiteral("color: #b00020; font-weight: bold;") : QString());
  }
  bool Changed() const override { return false; }
  bool Entry(std::string*, QString*) const override { return false; }

 private:
  QLabel* text_;
  bool has_kind_ = false;
  FieldRef kind_;
};

// A digits field holding the 1-based number of a row of a code table.
class ChoiceEditor : public Editor {
 public:
  ChoiceEditor(const qv::forms::Definition& def, std::string path, const FieldRef& ref,
               QString label, bool editable, const qv::forms::TableDecl& table, QWidget* parent)
      : Editor(std::move(path), ref, std::move(label), editable),
        def_(def),
        table_(table),
        box_(new QComboBox(parent)) {
    box_->setObjectName(QString::fromStdString(path_));
    box_->setAccessibleName(label_);
    box_->setEnabled(editable);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }

  QWidget* widget() const override { return box_; }

  void Load(const FormCall& call) override {
    box_->clear();
    const int rows = RowsInUse(def_, table_, call.data());
    const std::vector<std::string> columns = LeafColumns(def_, table_);
    for (int r = 1; r <= rows; ++r) {
      QStringList parts;
      for (const std::string& c : columns) {
        FieldRef cell;
        std::string why;
        if (!qv::forms::ResolveField(
                def_, table_.name + "[" + std::to_string(r) + "]." + c, &cell, &why)) {
          continue;
        }
        const QString text = DisplayText(cell, call.data());
        if (!text.isEmpty()) parts << text;
      }
      box_->addItem(parts.join(QStringLiteral(" - ")));
    }
    // The field's number; one that names no row in use shows no choice.
    bool understood = false;
    const QString shown = DisplayText(ref_, call.data(), &understood);
    const int n = understood ? shown.toInt() : 0;
    loaded_ = (n >= 1 && n <= rows) ? n - 1 : -1;
    box_->setCurrentIndex(loaded_);
  }

  bool Changed() const override { return editable_ && box_->currentIndex() != loaded_; }

  bool Entry(std::string* bytes, QString* why) const override {
    if (box_->currentIndex() < 0) {
      *why = QStringLiteral("escolha uma opção");
      return false;
    }
    return EntryBytes(ref_, QString::number(box_->currentIndex() + 1), bytes, why);
  }

 private:
  const qv::forms::Definition& def_;
  const qv::forms::TableDecl& table_;
  QComboBox* box_;
  int loaded_ = -1;
};

}  // namespace

void Editor::Store(FormCall& call, const std::string& bytes) const {
  qv::forms::WriteBytes(ref_, call.data(), bytes);
}

int DisplayColumns(const FieldRef& ref) {
  int n = ref.length;
  if (ref.kind == FieldKind::kDate && !ref.raw) n = 10;
  if (ref.kind == FieldKind::kDigits && !ref.raw) n = ref.length + (ref.decimals > 0 ? 2 : 1);
  return std::clamp(n, 2, 50);
}

std::unique_ptr<Editor> MakeEditor(const qv::forms::Definition& def, const std::string& path,
                                   const QString& label, bool editable, bool message,
                                   QWidget* parent) {
  FieldRef ref;
  std::string why;
  if (!qv::forms::ResolveField(def, path, &ref, &why)) return nullptr;
  if (message) {
    FieldRef kind;
    const bool has_kind =
        !def.kind_field.empty() && qv::forms::ResolveField(def, def.kind_field, &kind, &why);
    return std::make_unique<MessageEditor>(path, ref, label, has_kind ? &kind : nullptr, parent);
  }
  const qv::forms::FieldDecl* decl = DeclOf(def, path);
  if (decl != nullptr && !decl->choices.empty()) {
    if (const qv::forms::TableDecl* table = def.FindTable(decl->choices)) {
      return std::make_unique<ChoiceEditor>(def, path, ref, label, editable, *table, parent);
    }
  }
  return std::make_unique<LineEditor>(path, ref, label, editable, parent);
}

}  // namespace qv::forms_qt
