/*
 * Asks Qt's MIME database about regular files only.
 */
#include "ui/terminal/sidebar/FileContentType.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>

namespace vorlix::ui {

std::optional<std::string> fileContentType(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  if (!file.isFile()) return std::nullopt;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
  // The default type, application/octet-stream, is Qt's answer when nothing matches, so it counts
  // as unknown.
  if (!type.isValid() || type.isDefault()) return std::nullopt;
  return type.name().toStdString();
}

}  // namespace vorlix::ui
