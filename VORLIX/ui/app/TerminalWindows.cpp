/*
 * Gives the application delegate numbered handles for its windows and carries out what it asks of
 * them. windows() and keyWindow() hand the handles out, and targetOf searches the living widgets
 * to turn one back into a window, so the handle of a deleted widget matches nothing. The
 * constructor installs the window system and the window maker, useApp adds the core app and the
 * undo manager, and the destructor withdraws what was installed.
 */
#include "ui/app/TerminalWindows.h"

#include <QtGui/QWindow>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <chrono>

#include "base/Defaults.h"
#include "base/Logger.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "shell/AppDelegate.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/X11StartupNotification.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalWindowAwake.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// The dynamic property that holds a widget's handle. It goes away with the widget, so no table of
// handles has to be cleaned up.
constexpr const char* handle_property = "vorlixWindowHandle";
constexpr Logger window_log{"window"};
// How long a window manager may take to move the focus to a raised window.
constexpr std::chrono::milliseconds activation_wait{500};

// Menus, tool tips and other popups are no windows of the application's.
bool isApplicationWindow(const QWidget* widget) {
  return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

// Every style makes the same frame and page, set up from the
// configuration.
TerminalWindowView* makeTerminalWindow(const std::shared_ptr<TerminalController>& controller,
                                       std::string_view style) {
  window_log.debug("terminal window of style {}", style);
  auto* const page = new TabPage;
  page->setController(controller);
  new WindowFrame(*page);
  // Comes after the page has its controller and its frame, so the setup works on a complete
  // window.
  awakeTerminalWindow(*page, controller->nimbrel()->config.get().get(),
                      Defaults::standard().object(AppDelegate::terminalDefaultLevelKey));
  return page;
}

}  // namespace

// The first call for a widget numbers it, so even const methods such as windows() write this
// property. The first widget asked about gets 1, the next one 2, and asking again for the first
// still gives 1; 0 is never given out. The counter has no lock: call this on the GUI thread only.
WindowHandle handleOf(QWidget* window) {
  static WindowHandle last = 0;
  const QVariant known = window->property(handle_property);
  if (known.isValid()) return known.toULongLong();
  window->setProperty(handle_property, QVariant::fromValue(qulonglong(++last)));
  return last;
}

TerminalWindows::TerminalWindows() {
  // The address of a member is handed out, so this object must stay in place until its destructor
  // withdraws it.
  WindowSystem::install(&window_system_);
  TerminalController::installWindowMaker(makeTerminalWindow);
}

TerminalWindows::~TerminalWindows() {
  // The installed pointers are cleared before the members go, otherwise they would dangle. The
  // undo manager is withdrawn here although useApp installed it.
  TerminalController::installWindowMaker(nullptr);
  BaseTerminalController::installUndoManager(nullptr);
  WindowSystem::install(nullptr);
}

// The app is held weakly, so this object does not keep it alive. The undo manager is passed on by
// address and has to live until the destructor withdraws it.
void TerminalWindows::useApp(std::weak_ptr<App> app, ExpiringUndoManager& undoManager) {
  app_ = std::move(app);
  BaseTerminalController::installUndoManager(&undoManager);
}

std::vector<std::shared_ptr<SurfaceViewModel>> TerminalWindows::panes() const { return TerminalController::allPanes(); }

std::vector<ApplicationWindow> TerminalWindows::windows() const {
  std::vector<ApplicationWindow> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!isApplicationWindow(widget)) continue;
    // A minimised window still counts as visible to Qt, hence the second test.
    const bool visible = widget->isVisible() && !widget->isMinimized();
    const auto* const frame = dynamic_cast<const WindowFrame*>(widget);
    if (frame == nullptr) {
      const WindowHandle handle = handleOf(widget);
      windows.push_back(
          {.window = handle, .visible = visible, .fullScreen = widget->isFullScreen(), .selectedInGroup = handle});
      continue;
    }
    TabPage* const selected = frame->selectedPage();
    // Each tab gets an entry of its own with its frame's flags: a frame with tabs 4, 5 and 6, of
    // which 5 is selected, gives three entries whose selectedInGroup is 5. Without a selected
    // page, each names itself.
    for (TabPage* page : frame->pages()) {
      windows.push_back({.window = handleOf(page),
                         .visible = visible,
                         .fullScreen = widget->isFullScreen(),
                         .selectedInGroup = selected != nullptr ? handleOf(selected) : handleOf(page)});
    }
  }
  return windows;
}

// Answers 0 when no window of the application is active. For a frame it is the selected tab's
// handle, as windows() lists pages and not frames.
WindowHandle TerminalWindows::keyWindow() const {
  QWidget* const active = QApplication::activeWindow();
  if (active == nullptr) return 0;
  const auto* const frame = dynamic_cast<const WindowFrame*>(active);
  TabPage* const selected = frame != nullptr ? frame->selectedPage() : nullptr;
  return handleOf(selected != nullptr ? selected : active);
}

bool TerminalWindows::applicationIsActive() const { return window_system_.isActive(); }

std::size_t TerminalWindows::terminalWindowCount() const { return TerminalController::all().size(); }

void TerminalWindows::openTerminalWindow() {
  // Before useApp, or once the core app is gone, the lock gives null and nothing opens.
  const std::shared_ptr<App> app = app_.lock();
  if (!app) return;
  // The page the window maker makes keeps the controller.
  TerminalController::newWindow(app);
}

void TerminalWindows::closeAllWindows() {
  for (WindowFrame* frame : WindowFrame::all()) frame->close();
  // Outside the event loop too: the controllers go with their pages.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TerminalWindows::quitApplication() { QApplication::quit(); }

void TerminalWindows::minimise(WindowHandle window) {
  // The handle of a tab minimises its whole frame; one that matches nothing is ignored.
  if (QWidget* const widget = targetOf(window).window) widget->showMinimized();
}

void TerminalWindows::orderFront(WindowHandle window) {
  const Target target = targetOf(window);
  if (target.page != nullptr) return target.page->orderFront();
  if (target.window == nullptr) return;
  // raise() does not restore a minimised window, so that has to happen first.
  if (target.window->isMinimized()) target.window->showNormal();
  target.window->raise();
}

void TerminalWindows::makeKey(WindowHandle window) {
  const Target target = targetOf(window);
  if (target.page != nullptr) return target.page->makeKey();
  if (target.window != nullptr) target.window->activateWindow();
}

void TerminalWindows::activateApplication() { window_system_.activate(); }

void TerminalWindows::bringToFront() {
  const std::vector<WindowFrame*> frames = WindowFrame::all();
  const auto shown = std::ranges::find_if(frames, [](const WindowFrame* frame) { return frame->isVisible(); });
  if (shown == frames.end()) return;
  (*shown)->raise();
  // Null until the native window exists, and then there is nothing to activate.
  if ((*shown)->windowHandle() == nullptr) return;
  (*shown)->windowHandle()->requestActivate();
  // A window manager may keep the focus where it is (Wayland without a
  // usable token): the raised window then asks for attention.
  QTimer::singleShot(activation_wait, *shown, [frame = *shown] {
    // The frame is also the timer's context object: if it is deleted within the 500 ms, the
    // callback is dropped and the captured pointer is not used.
    if (!frame->isActiveWindow()) QApplication::alert(frame);
  });
}

void TerminalWindows::endStartupNotification(const std::string& startupId) {
  const std::vector<WindowFrame*> frames = WindowFrame::all();
  if (!frames.empty()) endX11StartupNotification(startupId, *frames.front());
}

// Within a frame the pages are compared, never the frame itself; a match returns both. With no
// match both pointers are null, which callers must test.
TerminalWindows::Target TerminalWindows::targetOf(WindowHandle handle) const {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!isApplicationWindow(widget)) continue;
    if (auto* const frame = dynamic_cast<WindowFrame*>(widget)) {
      for (TabPage* page : frame->pages()) {
        if (handleOf(page) == handle) return {frame, page};
      }
    } else if (handleOf(widget) == handle) {
      return {widget, nullptr};
    }
  }
  return {};
}

}  // namespace vorlix::ui
