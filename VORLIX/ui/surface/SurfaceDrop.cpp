/*
 * Takes drags of text or URLs onto a pane and types them into its program: entering and moving
 * only accept or refuse, while the drop turns the content into text and posts it to the main
 * queue.
 */
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

#include "base/MainQueue.h"
#include "bridge/DropText.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/UriList.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

bool typesInto(const QMimeData& data) { return data.hasText() || data.hasUrls(); }

void acceptCopy(QDropEvent& event) {
  if (typesInto(*event.mimeData())) {
    // Always a copy, even if the source proposes a move, which could make it remove its original.
    event.setDropAction(Qt::CopyAction);
    event.accept();
  } else {
    event.ignore();
  }
}

DroppedContent contentOf(const QMimeData& data) {
  DroppedContent content;
  // Both fields are filled when the drag offers both, which leaves the choice to dropText.
  if (data.hasUrls()) content.urls = parseUriList(data.data(QStringLiteral("text/uri-list")).toStdString());
  if (data.hasText()) content.plainText = data.text().toStdString();
  return content;
}

}  // namespace

void SurfaceView::dragEnterEvent(QDragEnterEvent* event) { acceptCopy(*event); }

void SurfaceView::dragMoveEvent(QDragMoveEvent* event) { acceptCopy(*event); }

// The drop's modifiers are the keyboard's at the moment of the drop, also
// for a drag from another application.
void SurfaceView::dropEvent(QDropEvent* event) {
  const bool optionHeld = event->modifiers().testFlag(Qt::AltModifier);
  std::optional<std::string> text = dropText(contentOf(*event->mimeData()), optionHeld, isAgentPane(*model_));
  // Content that yields no text is refused, and nothing is posted.
  if (!text) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Typed once the drag has finished.
  MainQueue::shared().post([model = model_, text = std::move(*text)]() mutable { model->insertText(std::move(text)); });
}

}  // namespace vorlix::ui
