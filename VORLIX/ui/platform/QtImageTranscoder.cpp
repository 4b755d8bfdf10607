/*
 * Decodes image bytes into a QtPicture that holds a QImage, and scales or encodes such pictures.
 * scaled makes a new picture and leaves its source as it was; both encoders share encoded and
 * differ in format and quality. A failed decode or scaling gives a null pointer, a failed encoding
 * nullopt.
 */
#include "ui/platform/QtImageTranscoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

namespace vorlix::ui {
namespace {

class QtPicture final : public ImageTranscoder::Picture {
 public:
  explicit QtPicture(QImage image) : image(std::move(image)) {}
  int width() const override { return image.width(); }
  int height() const override { return image.height(); }

  const QImage image;
};

// The cast is unchecked, so a picture must be one that decode or scaled of this class made.
const QImage& imageOf(const ImageTranscoder::Picture& picture) { return static_cast<const QtPicture&>(picture).image; }

std::optional<std::vector<std::uint8_t>> encoded(const QImage& image, const char* format, int quality) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file name to tell it from.
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(image)) return std::nullopt;
  return std::vector<std::uint8_t>(file.begin(), file.end());
}

}  // namespace

QtImageTranscoder::QtImageTranscoder() : previous_(installed()) { install(this); }

QtImageTranscoder::~QtImageTranscoder() { install(previous_); }

// The reader decodes the image itself, never a thumbnail embedded in it, and
// gives the first frame of an animation.
std::unique_ptr<ImageTranscoder::Picture> QtImageTranscoder::decode(std::span<const std::uint8_t> bytes) const {
  // fromRawData does not copy, so the caller's bytes must stay in place while the reader works;
  // the read ends within this call.
  QByteArray file =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the stored orientation, so a 40 × 20 JPEG with orientation 6 gives a picture 20 wide
  // and 40 high.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  return std::make_unique<QtPicture>(std::move(image));
}

std::unique_ptr<ImageTranscoder::Picture> QtImageTranscoder::scaled(const Picture& picture, int longestSide) const {
  const Size size = scaledSize({picture.width(), picture.height()}, longestSide);
  // scaledSize has already fixed both sides, for example 300 × 200 to 100 × 67, so Qt must not fit
  // the ratio again.
  QImage image = imageOf(picture).scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (image.isNull()) return nullptr;
  return std::make_unique<QtPicture>(std::move(image));
}

std::optional<std::vector<std::uint8_t>> QtImageTranscoder::encodePng(const Picture& picture) const {
  // A quality of -1 leaves the choice to Qt's default; PNG loses no pixels at any setting.
  return encoded(imageOf(picture), "png", -1);
}

std::optional<std::vector<std::uint8_t>> QtImageTranscoder::encodeJpeg(const Picture& picture, int quality) const {
  return encoded(imageOf(picture), "jpeg", quality);
}

}  // namespace vorlix::ui
