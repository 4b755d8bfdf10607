#include "ui/app/PlaceholderWindow.h"

#include <QtWidgets/QMainWindow>

namespace vorlix::ui {

std::unique_ptr<QMainWindow> openPlaceholderWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("VORLIX"));
  window->setCentralWidget(new QWidget);
  window->resize(900, 600);
  window->show();
  // Without a window manager (Xvfb) nothing else would give it focus.
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace vorlix::ui
