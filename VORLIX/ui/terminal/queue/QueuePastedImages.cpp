/*
 * Encodes an image as PNG in memory and registers the clipboard version of that as the queue
 * model's image reader.
 */
#include "ui/terminal/queue/QueuePastedImages.h"

#include <QtCore/QBuffer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include "terminal/queue/QueueSidebarViewModel.h"

namespace vorlix::ui {

std::optional<std::string> pngData(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  // The size is passed along because PNG data contains zero bytes, at which a plain C string would
  // end.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> clipboardImagePng() { return pngData(QGuiApplication::clipboard()->image()); }

void installQueuePastedImages() { QueueSidebarViewModel::installPasteboardImageReader(clipboardImagePng); }

}  // namespace vorlix::ui
