/*
 * Hands a URL to the desktop, through a detached `gio launch` for one application or
 * QDesktopServices for the default handler.
 */
#include "ui/app/QtURLOpener.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace vorlix::ui {

void QtURLOpener::openWithApplication(const std::string& url, const std::string& application) {
  // `application` is a file URL; toLocalFile gives an empty path for one that is not local.
  const QString desktopFile = QUrl(QString::fromStdString(application)).toLocalFile();
  QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), desktopFile, QString::fromStdString(url)});
}

void QtURLOpener::openWithDefaultHandler(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace vorlix::ui
