/*
 * Turns the row's enter, leave and hide events into calls on a modifier, which is given the delay
 * and calls back to show or hide the shared bubble under its token. The preview's content is built
 * only when the bubble is about to show.
 */
#include "ui/terminal/sidebar/SidebarHoverPreview.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

#include "ui/terminal/sidebar/SidebarHoverBubble.h"

namespace vorlix::ui {

SidebarHoverPreview::SidebarHoverPreview(QWidget* row, HoverEdge edge, std::chrono::nanoseconds delay, Preview preview)
    : QObject(row),
      row_(row),
      edge_(edge),
      preview_(std::move(preview)),
      modifier_(delay, {[this](const UUID& token) { SidebarHoverBubble::shared().show(token, *row_, edge_, preview_()); },
                        [](const UUID& token) { SidebarHoverBubble::shared().hide(token); }}) {
  row->installEventFilter(this);
}

// A row that goes takes its bubble with it.
SidebarHoverPreview::~SidebarHoverPreview() { SidebarHoverBubble::shared().hide(modifier_.token()); }

bool SidebarHoverPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched != row_) return false;
  switch (event->type()) {
    case QEvent::Enter: modifier_.hoverChanged(true); break;
    case QEvent::Leave: modifier_.hoverChanged(false); break;
    // Hiding ends the preview by itself, without relying on a Leave event.
    case QEvent::Hide: modifier_.rowDisappeared(); break;
    default: break;
  }
  // The filter only watches; false lets the row handle the event as usual.
  return false;
}

}  // namespace vorlix::ui
