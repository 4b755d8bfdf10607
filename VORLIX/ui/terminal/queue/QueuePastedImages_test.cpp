/*
 * Checks the PNG encoding by decoding it again and comparing pixels, first for an image passed
 * directly and then for one placed on the clipboard.
 */
#include "ui/terminal/queue/QueuePastedImages.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

namespace vorlix::ui {
namespace {

QImage fourColours() {
  QImage image(2, 2, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 255));
  image.setPixel(0, 1, qRgba(0, 0, 255, 255));
  // A translucent pixel shows that alpha survives the round trip along with the colour.
  image.setPixel(1, 1, qRgba(10, 20, 30, 40));
  return image;
}

// Qt's PNG reader, apart from the writer, gives the pixels back.
QImage decoded(const std::string& bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG")
      .convertToFormat(QImage::Format_ARGB32);
}

TEST(QueuePastedImages, AnImageBecomesPngBytesThatReadBackAsTheSamePixels) {
  const std::optional<std::string> png = pngData(fourColours());
  ASSERT_TRUE(png);
  // The eight bytes every PNG stream starts with.
  EXPECT_TRUE(png->starts_with("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(decoded(*png), fourColours());
  EXPECT_EQ(pngData(QImage()), std::nullopt);
}

TEST(QueuePastedImages, TheClipboardsImageIsReadWhateverTypeItCameAs) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  // Cleared first, so that an image left on the clipboard cannot satisfy the checks below.
  clipboard.clear();
  EXPECT_EQ(clipboardImagePng(), std::nullopt);
  // Not deleted here: setMimeData() hands ownership to the clipboard.
  auto* const data = new QMimeData;
  data->setImageData(fourColours());
  clipboard.setMimeData(data);
  const std::optional<std::string> png = clipboardImagePng();
  ASSERT_TRUE(png);
  EXPECT_EQ(decoded(*png), fourColours());
  clipboard.clear();
}

}  // namespace
}  // namespace vorlix::ui
