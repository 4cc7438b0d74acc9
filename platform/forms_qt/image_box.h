// An image item of a screen (`image PATH [box W H] [when FIELD VALUES]`): a
// box of a fixed size that shows the picture file its path field names,
// scaled to fit the box with its proportions kept, while the item's state
// holds. The path is a system path (C:\QV\IMG\F0000123.BMP) in the data
// block's Windows-1252; it is mapped to the host as every path is. A .BMP,
// .JPG (.JPEG) or .PNG file is read through the platform's file routines and
// decoded by Qt alone; any other name, a missing file, or bytes that are not
// a picture leave the box empty with a short text saying which.
#pragma once

#include <QLabel>
#include <string>

#include "platform/forms/definition.h"
#include "platform/forms/front_end.h"

namespace qv::forms_qt {

class ImageBox : public QLabel {
  Q_OBJECT

 public:
  ImageBox(const qv::forms::ShowItem& item, QWidget* parent);

  // Shows what the call's data block names, or an empty box.
  void Load(const qv::forms::FormCall& call);
  // Whether a picture is shown.
  bool showing() const { return showing_; }

 private:
  void Empty(const QString& why);

  const qv::forms::ShowItem& item_;
  bool showing_ = false;
};

// The text of an empty box: the file is not there, or is not a picture.
inline constexpr char kImageMissing[] = "Imagem não encontrada";
inline constexpr char kImageUnreadable[] = "Imagem ilegível";

// The picture of a file's bytes, scaled to fit `box` (no larger than the
// picture itself); a null image when the bytes are not a BMP, JPEG or PNG.
QImage DecodePicture(const std::string& bytes, const QSize& box);

}  // namespace qv::forms_qt
