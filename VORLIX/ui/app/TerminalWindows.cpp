#include "ui/app/TerminalWindows.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <algorithm>

#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/app/SurfaceWindow.h"

namespace vorlix::ui {
namespace {

constexpr const char* handle_property = "vorlixWindowHandle";

// Menus, tool tips and other popups are no windows of the application's.
bool isApplicationWindow(const QWidget* widget) {
  return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

}  // namespace

WindowHandle handleOf(QWidget* window) {
  static WindowHandle last = 0;
  const QVariant known = window->property(handle_property);
  if (known.isValid()) return known.toULongLong();
  window->setProperty(handle_property, QVariant::fromValue(qulonglong(++last)));
  return last;
}

TerminalWindows::TerminalWindows() = default;
TerminalWindows::~TerminalWindows() = default;

void TerminalWindows::useApp(std::weak_ptr<App> app) { app_ = std::move(app); }

std::vector<std::shared_ptr<SurfaceViewModel>> TerminalWindows::panes() const {
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  for (const TerminalWindow* window : openWindows()) {
    if (std::shared_ptr<SurfaceViewModel> pane = window->pane.lock()) panes.push_back(std::move(pane));
  }
  return panes;
}

std::vector<ApplicationWindow> TerminalWindows::windows() const {
  std::vector<ApplicationWindow> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!isApplicationWindow(widget)) continue;
    const WindowHandle handle = handleOf(widget);
    windows.push_back({.window = handle,
                       .visible = widget->isVisible() && !widget->isMinimized(),
                       .fullScreen = widget->isFullScreen(),
                       .selectedInGroup = handle});
  }
  return windows;
}

WindowHandle TerminalWindows::keyWindow() const {
  QWidget* const active = QApplication::activeWindow();
  return active != nullptr ? handleOf(active) : 0;
}

bool TerminalWindows::applicationIsActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::size_t TerminalWindows::terminalWindowCount() const { return openWindows().size(); }

void TerminalWindows::openTerminalWindow() {
  const std::shared_ptr<App> app = app_.lock();
  if (!app) return;
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  auto opened = std::make_unique<TerminalWindow>();
  opened->pane = pane;
  opened->window = openSurfaceWindow(std::move(pane), &app->menuShortcutManager());
  terminal_windows_.push_back(std::move(opened));
}

void TerminalWindows::closeAllWindows() {
  for (const std::unique_ptr<TerminalWindow>& terminal : terminal_windows_) terminal->window->close();
  terminal_windows_.clear();
}

void TerminalWindows::quitApplication() { QApplication::quit(); }

void TerminalWindows::minimise(WindowHandle window) {
  if (QWidget* const widget = windowOf(window)) widget->showMinimized();
}

void TerminalWindows::orderFront(WindowHandle window) {
  QWidget* const widget = windowOf(window);
  if (widget == nullptr) return;
  if (widget->isMinimized()) widget->showNormal();
  widget->raise();
}

void TerminalWindows::makeKey(WindowHandle window) {
  if (QWidget* const widget = windowOf(window)) widget->activateWindow();
}

// The desktop activates an application through one of its windows.
void TerminalWindows::activateApplication() {
  const std::vector<TerminalWindow*> open = openWindows();
  if (!open.empty() && open.front()->window->windowHandle() != nullptr) {
    open.front()->window->windowHandle()->requestActivate();
  }
}

void TerminalWindows::bringToFront() {
  const std::vector<TerminalWindow*> open = openWindows();
  if (open.empty()) return;
  QMainWindow& first = *open.front()->window;
  first.raise();
  if (first.windowHandle() != nullptr) first.windowHandle()->requestActivate();
}

std::vector<TerminalWindows::TerminalWindow*> TerminalWindows::openWindows() const {
  std::vector<TerminalWindow*> open;
  for (const std::unique_ptr<TerminalWindow>& terminal : terminal_windows_) {
    if (terminal->window->isVisible()) open.push_back(terminal.get());
  }
  return open;
}

QWidget* TerminalWindows::windowOf(WindowHandle handle) const {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (isApplicationWindow(widget) && handleOf(widget) == handle) return widget;
  }
  return nullptr;
}

}  // namespace vorlix::ui
