// cursors: each cursor style with its cursor, in the styles' order: Qt's
// shape name, or "bitmap" and the FNV-1a hash of a bitmap of ours.

#include <QtCore/QMetaEnum>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <cstdio>
#include <string>

#include "base/CursorStyle.h"
#include "base/Fnv1a.h"
#include "ui/kit/Cursor.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

namespace {

std::string cursorName(const QCursor& cursor) {
  if (cursor.shape() != Qt::BitmapCursor) return QMetaEnum::fromType<Qt::CursorShape>().valueToKey(cursor.shape());
  const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  const std::string_view bits(reinterpret_cast<const char*>(image.constBits()), static_cast<std::size_t>(image.sizeInBytes()));
  return "bitmap " + fnv1a32(bits);
}

}  // namespace

int cursors(Arguments arguments) {
  if (!arguments.empty()) return usageError("cursors takes no arguments");
  for (const CursorStyle style : allCursorStyles) {
    const std::string_view name = cursorStyleName(style);
    std::printf("%.*s %s\n", static_cast<int>(name.size()), name.data(), cursorName(ui::Cursor::systemCursor(style)).c_str());
  }
  return 0;
}

}  // namespace vorlix::kit
