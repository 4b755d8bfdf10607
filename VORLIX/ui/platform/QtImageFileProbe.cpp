#include "ui/platform/QtImageFileProbe.h"

#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace vorlix::ui {

QtImageFileProbe::QtImageFileProbe() : previous_(installed()) { install(this); }

QtImageFileProbe::~QtImageFileProbe() { install(previous_); }

// A file whose header looks right may still fail to decode, so the image is
// read whole.
bool QtImageFileProbe::canDecode(const std::string& path) const {
  QImageReader reader(QString::fromStdString(path));
  return !reader.read().isNull();
}

}  // namespace vorlix::ui
