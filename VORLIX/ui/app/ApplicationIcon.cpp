/*
 * Gathers the installed PNGs into one icon and hands it to the theme lookup as the fallback.
 */
#include "ui/app/ApplicationIcon.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace vorlix::ui {

QIcon applicationIcon() {
  QIcon bundled;
  const QDir hicolor(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor"));
  for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const QString png = hicolor.filePath(QStringLiteral("%1x%1/apps/vorlix.png").arg(size));
    // Sizes that are not installed are skipped; with none there, the fallback is a null icon.
    if (QFileInfo::exists(png)) bundled.addFile(png, QSize(size, size));
  }
  return QIcon::fromTheme(QStringLiteral("vorlix"), bundled);
}

}  // namespace vorlix::ui
