#include "ui/app/SurfaceWindow.h"

#include <QtWidgets/QMainWindow>

#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

std::unique_ptr<QMainWindow> openSurfaceWindow(std::shared_ptr<SurfaceViewModel> pane,
                                               MenuShortcutManager* menuShortcuts) {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("VORLIX"));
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
