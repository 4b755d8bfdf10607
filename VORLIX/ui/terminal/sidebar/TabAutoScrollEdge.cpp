/*
 * Turns a drag held over a thin strip into a repeating timer whose ticks move the list's scroll
 * bar. The delegate judges the drag and is given the callbacks that start and stop the timer; the
 * notification that a drag has ended stops it too. Each tick looks up the scroll area afresh
 * through the holder.
 */
#include "ui/terminal/sidebar/TabAutoScrollEdge.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QScrollBar>
#include <cmath>

#include "ui/terminal/sidebar/NSScrollViewHolder.h"

namespace vorlix::ui {

namespace {

constexpr int stripHeight = 14;
constexpr int ticksPerSecond = 60;

}  // namespace

TabAutoScrollEdge::TabAutoScrollEdge(TabScrollDirection direction, std::shared_ptr<const NSScrollViewHolder> holder,
                                     HostTabGroup hostTabGroup, TabDragController& controller, QWidget* parent)
    : QWidget(parent),
      direction_(direction),
      holder_(std::move(holder)),
      delegate_{.hostTabGroup = std::move(hostTabGroup),
                .onEnter = [this] { startScrolling(); },
                .onExit = [this] { timer_.stop(); },
                .controller = controller},
      drag_end_(controller.center()) {
  setAcceptDrops(true);
  setFixedHeight(stripHeight);
  timer_.setTimerType(Qt::PreciseTimer);
  // Whole-number division gives 16 ms, so there are slightly more than 60 ticks a second.
  timer_.setInterval(1000 / ticksPerSecond);
  connect(&timer_, &QTimer::timeout, this, [this] { scrollStep(); });
  drag_end_.observe(TabDragController::didEnd, nullptr, [this](const Notification&) { timer_.stop(); });
}

void TabAutoScrollEdge::dragEnterEvent(QDragEnterEvent* event) {
  // The delegate is asked only about drags that carry text.
  if (!event->mimeData()->hasText() || !delegate_.validateDrop()) return event->ignore();
  // Taken, so that the strip hears when the drag leaves; every move is
  // then refused.
  event->accept();
  delegate_.dropEntered();
}

void TabAutoScrollEdge::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void TabAutoScrollEdge::dragLeaveEvent(QDragLeaveEvent*) { delegate_.dropExited(); }

void TabAutoScrollEdge::dropEvent(QDropEvent* event) {
  delegate_.performDrop();
  // Whatever the delegate does with the drop, the drag's source is told that it was not taken
  // here.
  event->ignore();
}

void TabAutoScrollEdge::startScrolling() {
  timer_.stop();
  timer_.start();
}

void TabAutoScrollEdge::scrollStep() const {
  QScrollArea* const area = holder_ ? holder_->scrollView.data() : nullptr;
  const QWidget* const document = area != nullptr ? area->widget() : nullptr;
  // Without a holder, scroll area or document the tick does nothing, but the timer runs on, so
  // scrolling begins once they exist.
  if (document == nullptr) return;
  QScrollBar* const bar = area->verticalScrollBar();
  // The qualified name reaches the free function; plain scrollStep would mean this method.
  const double next =
      vorlix::scrollStep(direction_, bar->value(), document->height(), area->viewport()->height());
  const int value = static_cast<int>(std::lround(next));
  if (value != bar->value()) bar->setValue(value);
}

}  // namespace vorlix::ui
