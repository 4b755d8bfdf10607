/*
 * Answers questions about windows and screens from the current lists of frames and QScreens,
 * without keeping a copy, and posts screensDidChange when a screen is added, removed or changes
 * its geometry. The windows it reports are the tab pages inside the frames, not the frames
 * themselves. Rectangles for screens pass through a conversion that turns Qt's downward y axis
 * into one growing upwards from the primary screen.
 */
#include "ui/terminal/windows/QtWindowSystem.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <cmath>

#include "base/NotificationCenter.h"
#include "ui/kit/Screens.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

QRect primaryGeometry() {
  const QScreen* const primary = QGuiApplication::primaryScreen();
  // Without a primary screen the empty rectangle has its edge at 0, so a conversion then only
  // flips the y axis.
  return primary != nullptr ? primary->geometry() : QRect();
}

void postScreensChanged() { NotificationCenter::shared().post(WindowSystem::screensDidChange); }

}  // namespace

// The primary screen's bottom edge is y = 0; above it y grows.
Rect toScreenCoordinates(const QRect& qt, const QRect& primary) {
  // The result's origin is the lower left corner, so the height is taken off as well. On a 1920 by
  // 1080 primary screen at (0, 0), a Qt rectangle at y = 50 with height 384 gets 1080 - (50 + 384)
  // = 646. QRect::bottom() would be one too small, as it names the last row.
  const int bottom = primary.y() + primary.height();
  return {{double(qt.x() - primary.x()), double(bottom - (qt.y() + qt.height()))},
          {double(qt.width()), double(qt.height())}};
}

QRect toQtCoordinates(const Rect& rect, const QRect& primary) {
  // The inverse of the above: 1080 - 646 - 384 gives 50 again. Fractions are rounded to the
  // nearest pixel, so only whole numbers are sure to come back unchanged.
  const int bottom = primary.y() + primary.height();
  const int width = int(std::lround(rect.size.width));
  const int height = int(std::lround(rect.size.height));
  return {int(std::lround(rect.minX())) + primary.x(), bottom - int(std::lround(rect.minY())) - height, width,
          height};
}

Rect toScreenCoordinates(const QRect& qt) { return toScreenCoordinates(qt, primaryGeometry()); }

QRect toQtCoordinates(const Rect& rect) { return toQtCoordinates(rect, primaryGeometry()); }

QtWindowSystem::QtWindowSystem() {
  for (QScreen* const screen : QGuiApplication::screens()) watchScreen(*screen);
  // screen_watch_ is the context of these connections, so they end with it and do not call into a
  // system that is gone. A new screen is watched before the change is posted.
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &screen_watch_, [this](QScreen* screen) {
    watchScreen(*screen);
    postScreensChanged();
  });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &screen_watch_, postScreensChanged);
}

void QtWindowSystem::watchScreen(QScreen& screen) {
  QObject::connect(&screen, &QScreen::geometryChanged, &screen_watch_, postScreensChanged);
  QObject::connect(&screen, &QScreen::availableGeometryChanged, &screen_watch_, postScreensChanged);
}

Screen screenOf(const QScreen& screen) {
  return {.identifier = displayID(&screen),
          .frame = toScreenCoordinates(screen.geometry()),
          .visibleFrame = toScreenCoordinates(screen.availableGeometry())};
}

std::vector<PlatformWindow*> QtWindowSystem::windows() const {
  std::vector<PlatformWindow*> windows;
  for (const WindowFrame* frame : WindowFrame::all()) {
    for (TabPage* page : frame->pages()) windows.push_back(page);
  }
  return windows;
}

// Looked up often, with many tabs: without listing every window first.
PlatformWindow* QtWindowSystem::window(WindowId id) const {
  for (const WindowFrame* frame : WindowFrame::all()) {
    if (TabPage* const page = frame->pageOf(id)) return page;
  }
  return nullptr;
}

PlatformWindow* QtWindowSystem::keyWindow() const {
  for (const WindowFrame* frame : WindowFrame::all()) {
    // Only the selected page of the active frame can be key; pages behind it cannot.
    if (frame->isActiveWindow()) return frame->selectedPage();
  }
  return nullptr;
}

PlatformWindow* QtWindowSystem::mainWindow() const { return keyWindow(); }

bool QtWindowSystem::isActive() const { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

// The desktop activates an application through one of its windows.
void QtWindowSystem::activate() {
  for (WindowFrame* frame : WindowFrame::all()) {
    // A frame that was never shown may have no native window to activate. The first visible frame
    // that has one is enough, so the loop ends there.
    if (frame->isVisible() && frame->windowHandle() != nullptr) {
      frame->windowHandle()->requestActivate();
      return;
    }
  }
}

std::vector<Screen> QtWindowSystem::screens() const {
  std::vector<Screen> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screenOf(*screen));
  return screens;
}

std::optional<Screen> QtWindowSystem::mainScreen() const {
  if (const PlatformWindow* key = keyWindow()) {
    // A key window that reports no screen falls through to the primary one.
    if (std::optional<Screen> screen = key->screen()) return screen;
  }
  const QScreen* const primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return std::nullopt;
  return screenOf(*primary);
}

}  // namespace vorlix::ui
