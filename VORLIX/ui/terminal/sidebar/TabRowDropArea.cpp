/*
 * Passes Qt's drag events on to a delegate and turns its answers into accepted or ignored events.
 * An accepted enter is followed by moves, each of which asks the delegate again, and then by a
 * leave or a drop.
 */
#include "ui/terminal/sidebar/TabRowDropArea.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <utility>

#include "ui/terminal/sidebar/TabRowDropIndicator.h"

namespace vorlix::ui {

namespace {

constexpr int endZoneHeight = 12;

// Answers a hovering drag: a move where the target would take it.
void propose(QDragMoveEvent& event, TabDropProposal proposal) {
  if (proposal == TabDropProposal::move) {
    event.setDropAction(Qt::MoveAction);
    event.accept();
  } else {
    event.ignore();
  }
}

}  // namespace

TabRowDropArea::TabRowDropArea(TabRowDropDelegate delegate, QWidget* parent)
    : QWidget(parent), delegate_(std::move(delegate)) {
  setAcceptDrops(true);
}

TabRowDropIndicator& TabRowDropArea::addMark(WindowId ownTabId) {
  // The mark is built on this area and reads the same drag state as the delegate.
  mark_ = new TabRowDropIndicator(delegate_.dragState, delegate_.targetDisplayedIndex, ownTabId, *this);
  return *mark_;
}

void TabRowDropArea::setTargetDisplayedIndex(int index) {
  delegate_.targetDisplayedIndex = index;
  // Delegate and mark each hold the index, so both must change together or the line would show for
  // the old place.
  if (mark_ != nullptr) mark_->setDisplayedIndex(index);
}

void TabRowDropArea::dragEnterEvent(QDragEnterEvent* event) {
  // Checked before dropEntered, so a refused drag leaves the delegate's hover state untouched.
  if (!event->mimeData()->hasText() || !delegate_.validateDrop()) return event->ignore();
  delegate_.dropEntered();
  propose(*event, delegate_.dropUpdated());
}

void TabRowDropArea::dragMoveEvent(QDragMoveEvent* event) { propose(*event, delegate_.dropUpdated()); }

void TabRowDropArea::dragLeaveEvent(QDragLeaveEvent*) { delegate_.dropExited(); }

void TabRowDropArea::dropEvent(QDropEvent* event) {
  if (!delegate_.performDrop()) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

TabListEndZone::TabListEndZone(TabRowDropDelegate delegate, QWidget* parent)
    : TabRowDropArea(delegate, parent) {
  setFixedHeight(endZoneHeight);
  addMark(endZoneTabId);
}

}  // namespace vorlix::ui
