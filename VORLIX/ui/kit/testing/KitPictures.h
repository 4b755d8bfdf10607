#pragma once

// Kit views drawn for tests: onto a clear image, without the window's
// background, and the palettes of a light and a dark desktop.

#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

namespace vorlix::ui::testing {

inline QImage pictureOf(QWidget& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Black text on white, or white text on black.
inline QPalette desktopPalette(bool dark) {
  QPalette palette;
  palette.setColor(QPalette::Window, dark ? Qt::black : Qt::white);
  palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
  return palette;
}

}  // namespace vorlix::ui::testing
