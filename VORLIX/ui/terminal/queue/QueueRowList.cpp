/*
 * Keeps the row widgets in step with the panel's state and turns Qt's drag events into calls on
 * the state's drop delegates. reload() settles which rows exist and in what order; restyle() then
 * copies opacity and marks from the state into them, and runs again after each step of a drag. A
 * drag starts in eventFilter(), which watches the rows, and comes back through the drag events,
 * where targetAt() turns a point into a place and hover() reports entering and leaving. A place is
 * an index into the rows, with their number standing for the end zone.
 */
#include "ui/terminal/queue/QueueRowList.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <algorithm>
#include <map>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int endMarkHeight = 2;

// The strip after the last row, with its insertion mark.
class EndZone final : public QWidget {
 public:
  explicit EndZone(const QueueRowList& list) : list_(list) {
    setFixedHeight(QueueRowList::endZoneHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    // Asks the state at each paint, so the zone keeps no flag of its own and restyle() only has to
    // call update().
    if (!list_.endMarkShown()) return;
    QPainter(this).fillRect(QRect(0, 0, width(), endMarkHeight), semanticColor(SemanticColor::accent, palette()));
  }

 private:
  const QueueRowList& list_;
};

// A row drag's text as the drop delegate reads it; none for file drags,
// which the panel takes.
std::vector<DropItemProvider> rowDragItems(const QMimeData* data) {
  // URLs are checked before text because a file drag can carry text as well. The text itself is
  // not parsed here.
  if (data == nullptr || data->hasUrls() || !data->hasText()) return {};
  DropItemProvider item;
  for (const UUIDDropType& type : UUIDDropDelegate::acceptedTypes) item.typeIdentifiers.emplace_back(type.typeIdentifier);
  // Holds its own copy of the text, so it doesn't depend on the drag's data living on, and calls
  // `done` before it returns.
  item.loadText = [text = data->text().toStdString()](const DropItemProvider::TextLoaded& done) { done(text); };
  return {std::move(item)};
}

}  // namespace

QueueRowList::QueueRowList(QueuePanelState& state, RowMaker makeRow, QWidget* parent)
    : QWidget(parent), state_(state), make_row_(std::move(makeRow)), layout_(new QVBoxLayout(this)) {
  setAcceptDrops(true);
  layout_->setContentsMargins(0, 2, 0, 2);
  layout_->setSpacing(4);
  end_zone_ = new EndZone(*this);
  layout_->addWidget(end_zone_);
  // The stretch takes the spare height, which keeps the rows and the end zone together at the top.
  layout_->addStretch(1);
}

void QueueRowList::reload() {
  const std::vector<QueueSidebarViewModel::UnifiedEntry>& entries = state_.model().entries().get();
  const std::vector<QueueSidebarViewModel::PaneOption>& panes = state_.model().availablePanes().get();
  std::map<UUID, QueueRow*> kept;
  // A row builds its move menu once from the pane options, so when those change no row can be
  // kept.
  if (panes == panes_shown_) {
    for (QueueRow* const row : rows_) kept.emplace(row->unified().entry.id, row);
  }
  panes_shown_ = panes;
  std::vector<QueueRow*> rows;
  for (const QueueSidebarViewModel::UnifiedEntry& unified : entries) {
    const auto found = kept.find(unified.entry.id);
    // The whole entry is compared, not just its id. If the first of three commands in a pane goes,
    // the second moves from place 2 to 1 and gets a new row.
    if (found != kept.end() && found->second->unified() == unified) {
      rows.push_back(found->second);
      kept.erase(found);
      continue;
    }
    QueueRow* const row = make_row_(unified);
    // A row redrawn for a new place or pane keeps its edit.
    const auto same = std::ranges::find(rows_, unified.entry.id, [](const QueueRow* old) { return old->unified().entry.id; });
    if (same != rows_.end() && (*same)->isEditing()) {
      row->beginEdit();
      // beginEdit() has filled in the entry's text; this puts the text typed so far in its place.
      row->editor().setPlainText((*same)->editingText());
    }
    row->installEventFilter(this);
    // restyle() casts each row's effect to this type without a check, so a row must not enter
    // rows_ without it.
    row->setGraphicsEffect(new QGraphicsOpacityEffect(row));
    rows.push_back(row);
  }
  for (QueueRow* const row : rows_) {
    // Deferred until control returns to the event loop, so a reload reached from one of the row's
    // own handlers doesn't destroy it in mid-call.
    if (std::ranges::find(rows, row) == rows.end()) row->deleteLater();
  }
  // Takes all the old rows out and puts the new ones in from index 0, so the end zone and the
  // stretch stay behind them: three rows take 0 to 2 and the end zone is at 3.
  for (QueueRow* const row : rows_) layout_->removeWidget(row);
  for (std::size_t at = 0; at < rows.size(); ++at) layout_->insertWidget(static_cast<int>(at), rows[at]);
  rows_ = std::move(rows);
  restyle();
}

void QueueRowList::restyle() {
  for (std::size_t at = 0; at < rows_.size(); ++at) {
    static_cast<QGraphicsOpacityEffect*>(rows_[at]->graphicsEffect())->setOpacity(state_.rowOpacity(at));
    rows_[at]->setInsertionMarkShown(state_.rowMarkShown(at));
  }
  end_zone_->update();
}

bool QueueRowList::endMarkShown() const { return state_.endMarkShown(); }

// With three rows the result is 0, 1 or 2 on a row and 3 on the end zone. The margins and the gaps
// between rows give none.
std::optional<std::int64_t> QueueRowList::targetAt(QPoint position) const {
  for (std::size_t at = 0; at < rows_.size(); ++at) {
    if (rows_[at]->geometry().contains(position)) return static_cast<std::int64_t>(at);
  }
  if (end_zone_->geometry().contains(position)) return static_cast<std::int64_t>(rows_.size());
  return std::nullopt;
}

bool QueueRowList::eventFilter(QObject* watched, QEvent* event) {
  auto* const row = dynamic_cast<QueueRow*>(watched);
  // During an edit the mouse belongs to the text, so no drag may start from that row.
  if (row == nullptr || row->isEditing()) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* const mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) press_at_ = mouse->position().toPoint();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    press_at_.reset();
  } else if (event->type() == QEvent::MouseMove && press_at_) {
    const auto* const mouse = static_cast<QMouseEvent*>(event);
    if ((mouse->position().toPoint() - *press_at_).manhattanLength() >= QApplication::startDragDistance()) {
      // Forgotten before the drag starts, since the release that would clear it goes to the drag
      // and not to the row.
      press_at_.reset();
      startDrag(*row);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void QueueRowList::startDrag(QueueRow& row) {
  auto* const data = new QMimeData;
  // beginDrag() comes before restyle(), which reads the state it has just changed.
  data->setText(QString::fromStdString(state_.beginDrag(row.unified())));
  restyle();
  auto* const drag = new QDrag(&row);
  drag->setMimeData(data);
  drag->setPixmap(row.grab());
  drag->exec(Qt::MoveAction);
}

// Keeps at most one target entered: going from place 0 to 2 leaves 0 first and then enters 2. Drag
// moves arrive constantly, so the same target again does nothing.
void QueueRowList::hover(std::optional<std::int64_t> target) {
  if (target == hovered_) return;
  if (hovered_) state_.dropDelegate(*hovered_).dropExited();
  hovered_ = target;
  if (hovered_) state_.dropDelegate(*hovered_).dropEntered();
  restyle();
}

void QueueRowList::dragEnterEvent(QDragEnterEvent* event) {
  // An ignored drag is offered to the parent widgets, which is how a file drag gets past the list.
  if (rowDragItems(event->mimeData()).empty()) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
  hover(targetAt(event->position().toPoint()));
}

void QueueRowList::dragMoveEvent(QDragMoveEvent* event) {
  if (rowDragItems(event->mimeData()).empty()) return event->ignore();
  hover(targetAt(event->position().toPoint()));
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void QueueRowList::dragLeaveEvent(QDragLeaveEvent* /*event*/) { hover(std::nullopt); }

void QueueRowList::dropEvent(QDropEvent* event) {
  const std::vector<DropItemProvider> items = rowDragItems(event->mimeData());
  const std::optional<std::int64_t> target = targetAt(event->position().toPoint());
  hovered_.reset();
  // The target is tested first, so it is never dereferenced when empty, and performDrop() runs
  // only with both a target and an item.
  const bool accepted = target && !items.empty() && state_.dropDelegate(*target).performDrop(items);
  // A drop between targets reaches no delegate, so the drag's state is cleared here before
  // restyle() reads it.
  if (!target) {
    state_.dropIndex.reset();
    state_.draggingId.reset();
  }
  restyle();
  if (!accepted) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

}  // namespace vorlix::ui
