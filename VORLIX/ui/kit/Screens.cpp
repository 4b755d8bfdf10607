#include "ui/kit/Screens.h"

#include <QtGui/QScreen>

#include "base/ScreenConstraint.h"
#include "ui/kit/QtGeometry.h"

namespace vorlix::ui {

namespace {

// FNV-1a over UTF-8 text, each part closed by a zero byte so that the parts'
// boundaries count.
std::uint32_t hashed(std::initializer_list<QString> parts) {
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 16777619u; };
  for (const QString& part : parts) {
    for (const char byte : part.toUtf8()) mix(static_cast<unsigned char>(byte));
    mix(0);
  }
  return hash;
}

}  // namespace

std::optional<std::uint32_t> displayID(const QScreen* screen) {
  if (!screen) return std::nullopt;
  return hashed({screen->name(), screen->model(), screen->serialNumber()});
}

bool hasDock(const QRect& geometry, const QRect& availableGeometry) {
  return vorlix::hasDock(geometryRect(geometry), geometryRect(availableGeometry));
}

bool hasDock(const QScreen* screen) { return screen && hasDock(screen->geometry(), screen->availableGeometry()); }

}  // namespace vorlix::ui
