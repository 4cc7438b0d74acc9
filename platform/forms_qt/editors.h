// One shown field of a screen: a line for text, digits, dates and flags, a
// drop-down list for a field that picks a row of a code table, a wrapped
// label for the message field. An editor reads its bytes from the data block
// when the call comes in and, when the user picks an action, gives back what
// the user typed, in the field's own form (field_text.h). A field the user
// did not touch keeps its bytes exactly, whatever they hold.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/forms/definition.h"
#include "platform/forms/front_end.h"

namespace qv::forms_qt {

class Editor {
 public:
  virtual ~Editor() = default;

  const std::string& path() const { return path_; }
  const QString& label() const { return label_; }
  bool editable() const { return editable_; }
  virtual QWidget* widget() const = 0;

  // Shows what the data block holds now.
  virtual void Load(const qv::forms::FormCall& call) = 0;
  // True when the user changed the entry since Load.
  virtual bool Changed() const = 0;
  // The bytes the entry stores, or false with a reason.
  virtual bool Entry(std::string* bytes, QString* why) const = 0;
  // Writes entry bytes into the data block.
  void Store(qv::forms::FormCall& call, const std::string& bytes) const;

 protected:
  Editor(std::string path, const qv::forms::FieldRef& ref, QString label, bool editable)
      : path_(std::move(path)), ref_(ref), label_(std::move(label)), editable_(editable) {}

  std::string path_;
  qv::forms::FieldRef ref_;
  QString label_;
  bool editable_;
};

// The editor of one leaf field; the message field (`message`) becomes a
// label, a field with choices a drop-down list of its table's rows in use.
std::unique_ptr<Editor> MakeEditor(const qv::forms::Definition& def, const std::string& path,
                                   const QString& label, bool editable, bool message,
                                   QWidget* parent);

// The width, in characters, that a field of `length` is given on a screen.
int DisplayColumns(const qv::forms::FieldRef& ref);

}  // namespace qv::forms_qt
