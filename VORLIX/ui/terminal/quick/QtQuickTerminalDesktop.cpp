/*
 * Answers the quick terminal's questions about screens and pointer from Qt's global state,
 * converted to the program's own screen coordinates. It also supplies the factory that joins a
 * controller to a Qt window and this desktop.
 */
#include "ui/terminal/quick/QtQuickTerminalDesktop.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "ui/terminal/quick/QuickTerminalWindow.h"
#include "ui/terminal/windows/QtWindowSystem.h"

namespace vorlix::ui {

std::vector<QuickTerminalDisplay> QtQuickTerminalDesktop::displays() const {
  std::vector<QuickTerminalDisplay> displays;
  // The primary screen goes first and is skipped in the loop, so it is not listed twice.
  const QScreen* const primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) displays.push_back(displayOf(*primary));
  for (const QScreen* const screen : QGuiApplication::screens()) {
    if (screen != primary) displays.push_back(displayOf(*screen));
  }
  return displays;
}

std::optional<QuickTerminalDisplay> QtQuickTerminalDesktop::mainDisplay() const {
  const QWidget* const active = QApplication::activeWindow();
  const QScreen* const screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return displayOf(*screen);
}

std::optional<Point> QtQuickTerminalDesktop::pointer() const {
  // With no screen the pointer has no position to report.
  if (QGuiApplication::primaryScreen() == nullptr) return std::nullopt;
  return toScreenCoordinates(QRect(QCursor::pos(), QSize(1, 1))).origin;
}

QuickTerminalFactory quickTerminalFactory(const QuickTerminalDesktop& desktop) {
  return [&desktop](std::shared_ptr<App> app, QuickTerminalPosition position,
                    std::optional<QuickTerminalRestorableState> restoring) {
    // The host holds a function, not a window, so the controller decides when the window is made;
    // `position` is copied into it.
    QuickTerminalController::Host host{[position] { return std::make_unique<QuickTerminalWindow>(position); },
                                       &desktop};
    return QuickTerminalController::create(std::move(app), position, std::move(restoring), std::move(host));
  };
}

}  // namespace vorlix::ui
