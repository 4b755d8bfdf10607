#include "ui/kit/Screens.h"

#include <QtGui/QScreen>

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

// The height a menu bar or the screen's top inset would take; Linux
// windows carry their own menu bars.
constexpr int menuBarHeight = 0;
// Reserved room at the top or bottom up to this is not counted as a panel.
constexpr int marginPoints = 5;

}  // namespace

std::optional<std::uint32_t> displayID(const QScreen* screen) {
  if (!screen) return std::nullopt;
  return hashed({screen->name(), screen->model(), screen->serialNumber()});
}

bool hasDock(const QRect& geometry, const QRect& availableGeometry) {
  if (availableGeometry.width() < geometry.width()) return true;
  return availableGeometry.height() < geometry.height() - menuBarHeight - marginPoints;
}

bool hasDock(const QScreen* screen) { return screen && hasDock(screen->geometry(), screen->availableGeometry()); }

}  // namespace vorlix::ui
