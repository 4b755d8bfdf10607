/*
 * Shows one project as a row and turns mouse, menu and drag events into calls on the popover's
 * callbacks or its project directory. The project's own look is fixed in the constructor, while
 * restyle supplies the highlight, the current mark and the tab count. Drag marks live in the
 * popover's model, shared by the rows, so the drag handlers change them there and ask the popover
 * to restyle its rows. A press becomes either a click on release or a drag once the pointer has
 * moved far enough, never both.
 */
#include "ui/terminal/sidebar/ProjectOverflowRowView.h"

#include <utility>

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "terminal/sidebar/ProjectRailTile.h"
#include "terminal/sidebar/UUIDDropDelegate.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/ProjectActionsMenu.h"
#include "ui/terminal/sidebar/ProjectGlyph.h"
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"
#include "ui/terminal/sidebar/UUIDDropItems.h"

namespace vorlix::ui {

namespace {

constexpr double hiddenGlyphOpacity = 0.55;
// The highlight is the stronger tint, so it stands out from the current project's. The popover's
// tests repeat these alphas and the glyph opacity above.
constexpr double highlightAlpha = 0.22;
constexpr double currentAlpha = 0.10;
constexpr double rowRadius = 5;
constexpr double markerHeight = 2;
constexpr double markerInset = 2;

}  // namespace

ProjectOverflowRowView::ProjectOverflowRowView(ProjectOverflowRow row, ProjectOverflowPopover& popover,
                                               QWidget* parent)
    : QWidget(parent), row_(std::move(row)), popover_(popover) {
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(8);
  glyph_ = new ProjectGlyph(row_.project, 20, popover_.cache_);
  // The glyph owns this effect once it is set. glyphOpacity casts it back to this type, so no
  // other kind of effect may replace it.
  auto* const dim = new QGraphicsOpacityEffect(glyph_);
  dim->setOpacity(row_.project.hiddenFromRail ? hiddenGlyphOpacity : 1.0);
  glyph_->setGraphicsEffect(dim);
  // Eliding in the middle keeps both ends of a long name readable, which helps when names share a
  // beginning.
  name_ = new ElidedLabel(Qt::ElideMiddle);
  name_->setText(QString::fromStdString(row_.project.name));
  QFont name_font = name_->font();
  name_font.setPointSize(12);
  name_->setFont(name_font);
  if (row_.project.hiddenFromRail) {
    QPalette palette = name_->palette();
    palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
    name_->setPalette(palette);
  }
  badge_ = new QLabel;
  QFont badge_font = badge_->font();
  badge_font.setPointSize(9);
  badge_font.setBold(true);
  badge_->setFont(badge_font);
  badge_->setAlignment(Qt::AlignCenter);
  badge_->setMinimumSize(15, 15);
  badge_->setStyleSheet(QStringLiteral("QLabel { color: white; background: #0a84ff; border-radius: 7px; padding: 0 4px; }"));
  // Stays hidden until restyle has a count; the popover restyles right after building its rows.
  badge_->hide();
  visibility_ = new QToolButton;
  visibility_->setAutoRaise(true);
  visibility_->setFixedSize(22, 22);
  visibility_->setIcon(symbolIcon(visibilitySymbol()));
  visibility_->setIconSize(QSize(11, 11));
  visibility_->setToolTip(row_.project.hiddenFromRail ? tr("Show on sidebar rail") : tr("Hide from sidebar rail"));
  applyPointerCursor(visibility_);
  // Only reports the click. The icon, tooltip and dimming keep their state until a directory
  // change makes the popover build a new row.
  connect(visibility_, &QToolButton::clicked, this, [this] {
    if (popover_.callbacks_.onToggleHidden) popover_.callbacks_.onToggleHidden(row_.project);
  });
  layout->addWidget(glyph_);
  layout->addWidget(name_, 1);
  layout->addSpacing(4);
  layout->addWidget(badge_);
  layout->addWidget(visibility_);
  applyPointerCursor(this);
  setAcceptDrops(true);
}

void ProjectOverflowRowView::restyle(bool highlighted, bool current, std::optional<int> tabCount) {
  highlighted_ = highlighted;
  current_ = current;
  // A missing count is treated as 0, which gives no badge, so tabCount is read below only when it
  // holds a value. The accessible name carries the full number: 100 tabs show "99+" but are
  // announced as "100 open tabs".
  const std::optional<std::string> badge = ProjectRailTile{.tabCount = tabCount.value_or(0)}.badge();
  badge_->setVisible(badge.has_value());
  if (badge) {
    badge_->setText(QString::fromStdString(*badge));
    badge_->setAccessibleName(tr("%1 open tabs").arg(*tabCount));
  }
  update();
}

// The highlight is tested first, so it wins when the current project is also highlighted. With
// neither, the row has no fill.
std::optional<QColor> ProjectOverflowRowView::fill() const {
  if (highlighted_) return withAlpha(semanticColor(SemanticColor::accent, palette()), highlightAlpha);
  if (current_) return withAlpha(semanticColor(SemanticColor::label, palette()), currentAlpha);
  return std::nullopt;
}

// Asked anew at each paint and not stored, so a change of the marks shows only after the rows are
// repainted, which restyleRows brings about.
bool ProjectOverflowRowView::showsDropIndicator() const { return popover_.model_.showsDropIndicator(row_); }

double ProjectOverflowRowView::glyphOpacity() const {
  return static_cast<const QGraphicsOpacityEffect*>(glyph_->graphicsEffect())->opacity();
}

const char* ProjectOverflowRowView::visibilitySymbol() const {
  return row_.project.hiddenFromRail ? "eye.slash" : "eye";
}

// The id travels as plain text, and uuidDropItems reads it back on the row that receives it.
QString ProjectOverflowRowView::dragText() const { return QString::fromStdString(row_.project.id.string()); }

void ProjectOverflowRowView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (const std::optional<QColor> color = fill()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*color);
    painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
  }
  if (showsDropIndicator()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(semanticColor(SemanticColor::accent, palette()));
    // Drawn after the fill so that it stays visible on a highlighted row. In a row 200 wide it
    // runs from x 2 to 198 along the top edge.
    painter.drawRoundedRect(QRectF(markerInset, 0, width() - 2 * markerInset, markerHeight), 1, 1);
  }
}

void ProjectOverflowRowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    press_x_ = event->position().toPoint().x();
    press_y_ = event->position().toPoint().y();
    // A press is only noted here, since it may still turn into a drag. Presses on the visibility
    // button go to the button and do not get this far.
    pressed_ = true;
  }
  QWidget::mousePressEvent(event);
}

void ProjectOverflowRowView::mouseMoveEvent(QMouseEvent* event) {
  // The distance adds both directions: with a start distance of 10, moving 6 across and 4 down is
  // enough. While a query is typed no drag starts, pressed_ stays set, and a release inside the
  // row still counts as a click.
  if (pressed_ && (event->buttons() & Qt::LeftButton) && popover_.model_.reorderEnabled() &&
      (event->position().toPoint() - QPoint(press_x_, press_y_)).manhattanLength() >= QApplication::startDragDistance()) {
    // Cleared before the drag, so a release that follows it is not taken for a click.
    pressed_ = false;
    startDrag();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void ProjectOverflowRowView::mouseReleaseEvent(QMouseEvent* event) {
  // Worked out before pressed_ is cleared. Releasing outside the row cancels the click.
  const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (clicked && popover_.callbacks_.onSelect) popover_.callbacks_.onSelect(row_.project.id);
  QWidget::mouseReleaseEvent(event);
}

void ProjectOverflowRowView::startDrag() {
  // Set before exec, which runs its own event loop: the rows' drag handlers read this mark while
  // exec has not yet returned.
  popover_.model_.dragId = row_.project.id;
  auto* const data = new QMimeData;
  data->setText(dragText());
  auto* const drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(grab());
  drag->exec(Qt::MoveAction);
}

void ProjectOverflowRowView::contextMenuEvent(QContextMenuEvent* event) {
  ProjectOverflowPopover& popover = popover_;
  // The menu's actions run after this handler has returned, so they keep a copy of the project and
  // do not read the row.
  const TerminalProject project = row_.project;
  // Actions that open something else close the popover first; the two that
  // change only this row keep it open.
  const auto dismissing = [&popover, project](ProjectOverflowPopover::ProjectAction ProjectOverflowPopover::Callbacks::*
                                                  action) {
    return [&popover, project, action] {
      // Copied before dismissing, so the call afterwards does not go back to callbacks_.
      const ProjectOverflowPopover::ProjectAction run = popover.callbacks_.*action;
      popover.dismiss();
      if (run) run(project);
    };
  };
  const auto staying = [&popover, project](ProjectOverflowPopover::ProjectAction ProjectOverflowPopover::Callbacks::*
                                               action) {
    return [&popover, project, action] {
      if (popover.callbacks_.*action) (popover.callbacks_.*action)(project);
    };
  };
  using C = ProjectOverflowPopover::Callbacks;
  ProjectMenuCallbacks callbacks{.onOpenInNewTab = dismissing(&C::onOpenInNewTab),
                                 .onEditSettings = dismissing(&C::onEditSettings),
                                 .onRename = dismissing(&C::onRename),
                                 .onChooseIcon = dismissing(&C::onChooseIcon),
                                 .onClearIcon = staying(&C::onClearIcon),
                                 .onToggleHidden = staying(&C::onToggleHidden),
                                 .onDelete = dismissing(&C::onDelete)};
  QMenu* const menu = projectActionsMenu(project, std::move(callbacks), this);
  // popup returns at once, so the menu has to free itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

namespace {

// The delegate of a row over the popover's marks, committing through the
// project directory.
UUIDDropDelegate delegateFor(ProjectOverflowPopoverModel& model, ProjectDirectory& directory, std::int64_t index) {
  // The handlers build a new delegate for each event, so what must last between events is kept in
  // the model's marks. The target is the row's rail index.
  return {.targetIndex = index,
          .dropIndex = model.dropIndex,
          .dragging = model.dragId,
          .commit = [&directory](const UUID& id, std::int64_t at) { directory.moveProject(id, at); }};
}

}  // namespace

void ProjectOverflowRowView::dragEnterEvent(QDragEnterEvent* event) {
  // Refusing the enter event also keeps the moves and the drop of this drag from being sent to the
  // row.
  if (!popover_.model_.reorderEnabled() || uuidDropItems(event->mimeData()).empty()) return event->ignore();
  delegateFor(popover_.model_, popover_.directory_, row_.railIndex).dropEntered();
  event->setDropAction(Qt::MoveAction);
  event->accept();
  // Restyles the whole list, so the marker goes from the row that had it as well as appearing on
  // this one.
  popover_.restyleRows();
}

void ProjectOverflowRowView::dragMoveEvent(QDragMoveEvent* event) {
  if (!popover_.model_.reorderEnabled()) return event->ignore();
  if (delegateFor(popover_.model_, popover_.directory_, row_.railIndex).dropUpdated() == DropOperation::move) {
    event->setDropAction(Qt::MoveAction);
  }
  event->accept();
}

void ProjectOverflowRowView::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
  delegateFor(popover_.model_, popover_.directory_, row_.railIndex).dropExited();
  popover_.restyleRows();
}

void ProjectOverflowRowView::dropEvent(QDropEvent* event) {
  // Tested again here because each event is judged by the query as it stands at that moment.
  if (!popover_.model_.reorderEnabled()) return event->ignore();
  const bool accepted =
      delegateFor(popover_.model_, popover_.directory_, row_.railIndex).performDrop(uuidDropItems(event->mimeData()));
  // Comes before the result is looked at, so a refused drop redraws the rows too.
  popover_.restyleRows();
  if (!accepted) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

}  // namespace vorlix::ui
