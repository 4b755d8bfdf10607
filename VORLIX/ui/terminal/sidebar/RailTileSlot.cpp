/*
 * Turns presses on a rail tile into drags and answers drags that hover over or land on it. An
 * event filter on the tile spots the drag and startDrag writes the shared marks, then blocks until
 * the drag ends. Meanwhile the slots under the pointer receive the drag events and hand them to a
 * delegate built on the same marks. Each change of the marks is followed by changed_, and restyle
 * then derives dimming and indicator from them.
 */
#include "ui/terminal/sidebar/RailTileSlot.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>

#include "terminal/sidebar/ProjectRailTile.h"
#include "ui/kit/KitColors.h"
#include "ui/terminal/sidebar/ProjectRailButton.h"
#include "ui/terminal/sidebar/UUIDDropItems.h"

namespace vorlix::ui {
namespace {

constexpr int indicatorHeight = 2;

}  // namespace

RailTileSlot::RailTileSlot(ProjectRailButton* tile, UUID projectId, std::int64_t index, Marks& marks,
                           UUIDDropDelegate::Commit commit, std::function<void()> changed, MainQueue& queue,
                           QWidget* parent)
    : QWidget(parent),
      tile_(tile),
      project_id_(projectId),
      index_(index),
      marks_(marks),
      commit_(std::move(commit)),
      changed_(std::move(changed)),
      queue_(queue),
      indicator_(new QWidget(this)) {
  // The slot becomes the tile's parent and so its owner, and takes over its size.
  tile_->setParent(this);
  tile_->move(0, 0);
  setFixedSize(tile_->size());
  setAcceptDrops(true);
  // Over the tile's square, which starts below the badge's overhang.
  const QRectF square = tile_->square();
  indicator_->setGeometry(int(square.left()), int(square.top()), int(square.width()), indicatorHeight);
  indicator_->setAutoFillBackground(true);
  QPalette accent = indicator_->palette();
  accent.setColor(QPalette::Window, semanticColor(SemanticColor::accent, palette()));
  indicator_->setPalette(accent);
  // Clicks on the indicator's strip still reach the tile below it.
  indicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The indicator became a child before the tile did, so without this the tile would cover it.
  indicator_->raise();
  // Has to be in place before restyle(), which casts the widget's effect to this type without a
  // check.
  setGraphicsEffect(new QGraphicsOpacityEffect(this));
  tile_->installEventFilter(this);
  restyle();
}

// With dropIndex 2 and another project dragged, slot 2 shows the line. When its own project is the
// one dragged, it does not.
bool RailTileSlot::showsDropIndicator() const { return marks_.dropIndex == index_ && marks_.dragId != project_id_; }

double RailTileSlot::opacity() const { return marks_.dragId == project_id_ ? dimmedOpacity : 1; }

void RailTileSlot::restyle() {
  indicator_->setVisible(showsDropIndicator());
  static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(opacity());
}

QString RailTileSlot::dragText() const { return QString::fromStdString(project_id_.string()); }

// Each drag event gets a new delegate, so what must last from enter to drop belongs in the marks.
UUIDDropDelegate RailTileSlot::delegate() {
  return {.targetIndex = index_,
          .dropIndex = marks_.dropIndex,
          .dragging = marks_.dragId,
          .commit = commit_,
          .queue = queue_};
}

bool RailTileSlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tile_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* const press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::LeftButton) {
        pressed_ = true;
        press_x_ = press->position().toPoint().x();
        press_y_ = press->position().toPoint().y();
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto* const move = static_cast<QMouseEvent*>(event);
      // Both positions are in the tile's coordinates. With a start distance of 10, a move of 6
      // across and 4 down starts the drag.
      if (pressed_ && (move->buttons() & Qt::LeftButton) &&
          (move->position().toPoint() - QPoint(press_x_, press_y_)).manhattanLength() >=
              QApplication::startDragDistance()) {
        // Cleared first, so that one press starts one drag. After startDrag() no member is
        // touched, since the slot may have been replaced.
        pressed_ = false;
        startDrag();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: pressed_ = false; break;
    default: break;
  }
  return false;
}

void RailTileSlot::startDrag() {
  marks_.dragId = project_id_;
  marks_.dragging = true;
  changed_();
  auto* const data = new QMimeData;
  data->setText(dragText());
  auto* const drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(tile_->grab());
  // Runs an event loop of its own, so drops and calls of changed_ happen before it returns.
  drag->exec(Qt::MoveAction);
  marks_.dragging = false;
  // The drag consumed the release: the tile is no longer pressed, and a
  // drag that ended nowhere leaves no dimmed tile behind.
  tile_->setDown(false);
  // The marks are cleared only while they still name this project, so a drag that has since taken
  // them over keeps its own.
  if (marks_.dragId == project_id_) {
    marks_.dragId.reset();
    marks_.dropIndex.reset();
  }
  // Last: what it starts may replace this slot.
  changed_();
}

void RailTileSlot::dragEnterEvent(QDragEnterEvent* event) {
  // Files are the tile's own (icons) or the rail's (folders).
  if (event->mimeData()->hasUrls() || uuidDropItems(event->mimeData()).empty()) return event->ignore();
  delegate().dropEntered();
  event->setDropAction(Qt::MoveAction);
  event->accept();
  changed_();
}

void RailTileSlot::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) return event->ignore();
  if (delegate().dropUpdated() == DropOperation::move) event->setDropAction(Qt::MoveAction);
  event->accept();
}

void RailTileSlot::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
  delegate().dropExited();
  changed_();
}

void RailTileSlot::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasUrls()) return event->ignore();
  // The marks may have changed even when the drop is refused, so the slots are restyled before the
  // result is looked at.
  const bool accepted = delegate().performDrop(uuidDropItems(event->mimeData()));
  changed_();
  if (!accepted) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

}  // namespace vorlix::ui
