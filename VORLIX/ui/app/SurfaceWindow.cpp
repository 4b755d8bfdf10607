#include "ui/app/SurfaceWindow.h"

#include <QtWidgets/QMainWindow>

#include "base/Subscriptions.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

namespace {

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
  auto window = std::make_unique<QMainWindow>();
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

}  // namespace vorlix::ui
