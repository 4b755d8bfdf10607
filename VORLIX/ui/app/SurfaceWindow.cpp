#include "ui/app/SurfaceWindow.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <utility>
#include <vector>

#include "base/Subscriptions.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowContext.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// The controller of the window showing one pane: it floats the window, lets
// goto-window find it and hands its pane on. The window has no tab group and
// no split tree yet, so those questions get the stand-in's answers.
class SurfaceWindowController final : public WindowContext {
 public:
  SurfaceWindowController(QMainWindow& window, std::shared_ptr<SurfaceViewModel> pane)
      : window_(window), pane_(std::move(pane)) {
    pane_->windowContext = this;
  }
  ~SurfaceWindowController() override { pane_->windowContext = &WindowContext::standIn(); }
  SurfaceWindowController(const SurfaceWindowController&) = delete;
  SurfaceWindowController& operator=(const SurfaceWindowController&) = delete;

  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }

  std::optional<bool> floating() const override { return window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // Wayland ignores the hint: the window stays where the compositor puts it.
  void setFloating(bool on) const override {
    if (floating() == on) return;
    const bool shown = window_.isVisible();
    window_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a flag hides the window.
    if (shown) window_.show();
  }

  bool isVisible() const override { return window_.isVisible(); }
  bool isMiniaturised() const override { return window_.isMinimized(); }
  bool isKeyWindow() const override { return window_.isActiveWindow(); }
  bool isMainWindow() const override { return window_.isActiveWindow(); }
  void makeKeyAndOrderFront() const override {
    window_.raise();
    window_.activateWindow();
  }
  std::shared_ptr<SurfaceViewModel> focusedSurface() const override { return pane_; }

 private:
  QMainWindow& window_;
  std::shared_ptr<SurfaceViewModel> pane_;
};

class SurfaceMainWindow final : public QMainWindow {
 public:
  explicit SurfaceMainWindow(std::shared_ptr<SurfaceViewModel> pane) : controller_(*this, std::move(pane)) {}
  const WindowContext& controller() const { return controller_; }

 private:
  SurfaceWindowController controller_;
};

std::vector<const WindowContext*> surfaceWindowsInOrder() {
  std::vector<const WindowContext*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (const auto* const window = dynamic_cast<const SurfaceMainWindow*>(widget)) {
      windows.push_back(&window->controller());
    }
  }
  return windows;
}

// Until windows have controllers, the window takes its pane's close
// requests: the pane asks first when a process is alive, then its view
// closes the window.
class CloseRequests final : public QObject {
 public:
  CloseRequests(QObject* window, const std::shared_ptr<SurfaceViewModel>& pane) : QObject(window) {
    observers_.observe(Notifications::closeSurface, pane.get(), [weak = std::weak_ptr(pane)](const Notification& note) {
      if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) {
        alive->requestClose(note.userInfo.get<bool>(UserInfoKeys::processAlive).value_or(true));
      }
    });
  }

 private:
  Subscriptions observers_;
};

}  // namespace

std::unique_ptr<QMainWindow> openSurfaceWindow(std::shared_ptr<SurfaceViewModel> pane,
                                               MenuShortcutManager* menuShortcuts) {
  WindowContext::installWindowsInOrder(surfaceWindowsInOrder);
  auto window = std::make_unique<SurfaceMainWindow>(pane);
  window->setWindowTitle(QStringLiteral("VORLIX"));
  new CloseRequests(window.get(), pane);
  auto* const view = new SurfaceView(std::move(pane));
  view->useMenuShortcuts(menuShortcuts);
  window->setCentralWidget(view);
  window->resize(900, 600);
  view->setFocus(Qt::OtherFocusReason);
  window->show();
  // Without a window manager (Xvfb) nothing else would give it focus.
  window->raise();
  window->activateWindow();
  return window;
}

void addWindowReadout() {
  TestControl::addWindowStateProvider("floating", [](QWidget* window) {
    const auto* const frame = dynamic_cast<const SurfaceMainWindow*>(window);
    const std::optional<bool> floats = frame != nullptr ? frame->controller().floating() : std::nullopt;
    return floats ? Json(*floats) : Json();
  });
}

}  // namespace vorlix::ui
