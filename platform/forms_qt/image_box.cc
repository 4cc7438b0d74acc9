#include "platform/forms_qt/image_box.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <filesystem>
#include <system_error>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::forms_qt {
namespace {

// A photo is a few hundred kilobytes; a file far beyond that is not read
// into the screen's memory at all.
constexpr std::uintmax_t kLargestPicture = 64u << 20;

}  // namespace

QImage DecodePicture(const std::string& bytes, const QSize& box) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Only the three kinds of picture a screen shows, whatever else Qt reads.
  const QByteArray format = reader.format().toLower();
  if (format != "bmp" && format != "jpeg" && format != "png") return QImage();
  const QSize size = reader.size();
  if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) &&
      (size.width() > box.width() || size.height() > box.height())) {
    // Large pictures are decoded at the box's size, not at their own.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
  }
  const QImage image = reader.read();
  if (image.isNull()) return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

ImageBox::ImageBox(const qv::forms::ShowItem& item, QWidget* parent)
    : QLabel(parent), item_(item) {
  setObjectName(QString::fromStdString("image:" + item.name));
  setFixedSize(item.box_width, item.box_height);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::Box);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
}

void ImageBox::Empty(const QString& why) {
  showing_ = false;
  setPixmap(QPixmap());
  setText(why);
}

void ImageBox::Load(const qv::forms::FormCall& call) {
  // Outside its state the box stands empty.
  if (!item_.when.Holds(call.definition(), call.data())) return Empty(QString());
  qv::forms::FieldRef ref;
  std::string why;
  if (!qv::forms::ResolveField(call.definition(), item_.name, &ref, &why)) {
    return Empty(QString::fromUtf8(kImageMissing));
  }
  const std::string path =
      qv::sys::MapPath(std::string_view(call.data() + ref.offset, static_cast<std::size_t>(ref.length)));
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  if (ec) return Empty(QString::fromUtf8(kImageMissing));
  std::string bytes;
  if (length > kLargestPicture || qv::sys::ReadHostFile(path, &bytes) != 0) {
    return Empty(QString::fromUtf8(kImageUnreadable));
  }
  const QImage image = DecodePicture(bytes, size());
  if (image.isNull()) return Empty(QString::fromUtf8(kImageUnreadable));
  showing_ = true;
  setText(QString());
  setPixmap(QPixmap::fromImage(image));
}

}  // namespace qv::forms_qt
