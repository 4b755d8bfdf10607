/*
 * Turns mouse events on a row into a drag. The event filter remembers where the left button went
 * down, and once the pointer has moved far enough it calls begin, which registers the drag with
 * the state and controller, and then run, which blocks until the drag is over.
 */
#include "ui/terminal/sidebar/TabRowDrag.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "terminal/sidebar/TabDragController.h"
#include "terminal/sidebar/TabDragState.h"

namespace vorlix::ui {

TabRowDrag::TabRowDrag(QWidget& row, PageLookup page, TabDragState& state, TabDragController& controller)
    : QObject(&row), row_(row), page_(std::move(page)), state_(state), controller_(controller) {
  row.installEventFilter(this);
}

QDrag* TabRowDrag::begin(QWidget& row, const PageLookup& page, TabDragState& state, TabDragController& controller) {
  // An empty lookup function counts as a page that is gone.
  if (!state.beginDrag(page ? page() : std::nullopt, controller)) return nullptr;
  auto* const drag = new QDrag(&row);
  auto* const item = new QMimeData;
  item->setText(QStringLiteral("vorlix-tab:"));
  drag->setMimeData(item);
  return drag;
}

void TabRowDrag::run(QDrag& drag, TabDragController& controller) {
  drag.exec(Qt::MoveAction);
  // The row, and this drag with it, may be gone now: a drop can rebuild
  // the list.
  controller.leftMouseUp();
}

bool TabRowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &row_) return false;
  // Only the mouse events below are QMouseEvents: the cast waits for the type.
  const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse()->button() == Qt::LeftButton) pressed_at_ = mouse()->position().toPoint();
      break;
    case QEvent::MouseButtonRelease:
      pressed_at_.reset();
      break;
    case QEvent::MouseMove:
      // The held button is checked too, since a release may have gone elsewhere and left the press
      // point set.
      if (pressed_at_ && (mouse()->buttons() & Qt::LeftButton) &&
          (mouse()->position().toPoint() - *pressed_at_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, so one press starts at most one drag.
        pressed_at_.reset();
        // Taken out of the object beforehand, as no member may be read once run has returned.
        TabDragController& controller = controller_;
        if (QDrag* const drag = begin(row_, page_, state_, controller)) run(*drag, controller);
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vorlix::ui
