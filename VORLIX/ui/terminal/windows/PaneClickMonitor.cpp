/*
 * Offers left presses to a handler through an event filter on the application. The handler sits in
 * one process-wide weak reference that is locked anew for each press, so setHandler may come
 * before or after attach and may be called again.
 */
#include "ui/terminal/windows/PaneClickMonitor.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <utility>

#include "terminal/windows/PaneAddOns.h"

namespace vorlix::ui {
namespace {

std::weak_ptr<PaneClickHandler>& clickHandler() {
  static std::weak_ptr<PaneClickHandler> handler;
  return handler;
}

class LeftPressFilter final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window gets each press before the widget under it, and only once.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType()) return false;
    const auto& press = static_cast<const QMouseEvent&>(*event);
    if (press.button() != Qt::LeftButton) return false;
    const std::shared_ptr<PaneClickHandler> handler = clickHandler().lock();
    // True stops the press here. The locked pointer keeps the handler alive until its call
    // returns.
    return handler != nullptr && handler->handleLeftPress(static_cast<QWindow&>(*watched), press);
  }
};

}  // namespace

void PaneClickMonitor::setHandler(std::weak_ptr<PaneClickHandler> handler) { clickHandler() = std::move(handler); }

void PaneClickMonitor::attach(PaneAddOns& addOns) {
  addOns.useClickMonitorInstaller([] {
    QCoreApplication* const application = QCoreApplication::instance();
    // The application is the filter's parent and deletes it at its own end.
    application->installEventFilter(new LeftPressFilter(application));
  });
}

}  // namespace vorlix::ui
