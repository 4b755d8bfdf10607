/*
 * Shows the active key tables and pending keys in a capsule that can be dragged between the top
 * and bottom of its parent. The setters store their input and rebuild the list of items;
 * layoutItems turns that list into rectangles, which both sizeHint and paintEvent use, so size and
 * drawing agree. place() derives the position from the parent's size, the edge and the drag
 * offset. Nothing in this class watches the parent, so place() has to be called when the parent is
 * resized.
 */
#include "ui/surface/KeyStateIndicator.h"

#include <QtCore/QDateTime>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <cmath>
#include <numbers>

#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

using Kind = KeyStateIndicator::Item::Kind;

constexpr qreal edge_padding = 8;
constexpr QMarginsF capsule_padding{12, 6, 12, 6};
constexpr qreal group_spacing = 8;
constexpr qreal table_spacing = 5;
constexpr qreal cap_spacing = 4;
constexpr QMarginsF cap_padding{5, 2, 5, 2};
constexpr qreal divider_height = 14;
constexpr qreal dot_side = 4;
constexpr qreal dot_spacing = 2;
// How far the pointer must travel from the press before it counts as a drag; anything shorter
// stays a click.
constexpr qreal drag_minimum = 10;
// How far up or down a drag must go beyond for the capsule to change edges.
constexpr qreal edge_switch = 50;
const QString chevron = QString::fromUtf8("›");

QFont capsuleFont(QFont font, qreal points, QFont::Weight weight) {
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

// Used for measuring and for painting alike; if the two differed, text would no longer fit its
// rectangle.
QFont fontOf(Kind kind, const QFont& base) {
  switch (kind) {
    case Kind::chevron:
      return capsuleFont(base, 10, QFont::DemiBold);
    case Kind::keyCap:
      return capsuleFont(base, 12, QFont::Medium);
    default:
      return capsuleFont(base, 13, QFont::Medium);
  }
}

QSizeF sizeOf(const KeyStateIndicator::Item& item, const QFont& base) {
  const QFontMetricsF metrics(fontOf(item.kind, base));
  switch (item.kind) {
    case Kind::keyboard:
      return {metrics.height(), metrics.height()};
    case Kind::divider:
      return {1, divider_height};
    case Kind::pending:
      // Three dots and the two gaps between them: 3 × 4 + 2 × 2 = 16 wide.
      return {3 * dot_side + 2 * dot_spacing, dot_side};
    case Kind::keyCap:
      return QSizeF(metrics.horizontalAdvance(item.text), metrics.height()).grownBy(cap_padding);
    case Kind::tableName:
    case Kind::chevron:
      return {metrics.horizontalAdvance(item.text), metrics.height()};
  }
  return {};
}

// The space before `item`, after `previous`.
qreal spacingBetween(Kind previous, Kind item) {
  // The divider is tested first, so it has the wide gap on both sides, even before a key cap. Caps
  // and the dots sit close to a cap before them, and the table pieces use the middle gap.
  if (previous == Kind::divider || item == Kind::divider) return group_spacing;
  if (item == Kind::keyCap || item == Kind::pending) return previous == Kind::keyCap ? cap_spacing : group_spacing;
  return table_spacing;
}

QColor faded(QColor colour, qreal alpha) {
  colour.setAlphaF(float(alpha));
  return colour;
}

}  // namespace

// The animation finds the property by its name, so the string must match the Q_PROPERTY. It always
// ends at 0, the resting place; endDrag sets where it starts.
KeyStateIndicator::KeyStateIndicator(QWidget* parent) : QWidget(parent), settle_(this, "dragOffset") {
  settle_.setDuration(200);
  settle_.setEasingCurve(QEasingCurve::OutQuad);
  settle_.setEndValue(0.0);
  applyPointerCursor(this);
  connect(&dots_, &QTimer::timeout, this, [this] { update(); });
  hide();
}

KeyStateIndicator::~KeyStateIndicator() = default;

void KeyStateIndicator::setKeyTables(std::vector<std::string> tables) {
  tables_ = std::move(tables);
  rebuild();
}

void KeyStateIndicator::setKeySequence(std::vector<KeyboardShortcut> sequence) {
  sequence_ = std::move(sequence);
  rebuild();
}

void KeyStateIndicator::rebuild() {
  items_.clear();
  if (!tables_.empty()) items_.push_back({Kind::keyboard, {}});
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (i > 0) items_.push_back({Kind::chevron, chevron});
    items_.push_back({Kind::tableName, QString::fromStdString(tables_[i])});
  }
  if (!tables_.empty() && !sequence_.empty()) items_.push_back({Kind::divider, {}});
  for (const KeyboardShortcut& key : sequence_) items_.push_back({Kind::keyCap, QString::fromStdString(key.symbolString())});
  if (!sequence_.empty()) items_.push_back({Kind::pending, {}});
  // Comes before updateDots, which reads isVisible(). If the parent is not shown yet, that is
  // still false and showEvent starts the dots later.
  setVisible(!items_.empty());
  place();
  updateDots();
  update();
}

// The pieces point into `items_`, so a layout must not be kept across a rebuild. Heights are known
// only once every item is measured, hence the second pass: beside a cap 20 high, the dots, 4 high,
// start at 6 + (20 - 4) / 2 = 14.
std::vector<KeyStateIndicator::Placed> KeyStateIndicator::layoutItems() const {
  std::vector<Placed> placed;
  qreal x = capsule_padding.left();
  qreal height = 0;
  for (const Item& item : items_) {
    if (!placed.empty()) x += spacingBetween(placed.back().item->kind, item.kind);
    const QSizeF size = sizeOf(item, font());
    placed.push_back({&item, QRectF(QPointF(x, 0), size)});
    x += size.width();
    height = std::max(height, size.height());
  }
  // Every piece centred on one line.
  for (Placed& piece : placed) piece.rect.moveTop(capsule_padding.top() + (height - piece.rect.height()) / 2);
  return placed;
}

QSize KeyStateIndicator::sizeHint() const {
  const std::vector<Placed> placed = layoutItems();
  if (placed.empty()) return {};
  qreal height = 0;
  for (const Placed& piece : placed) height = std::max(height, piece.rect.height());
  return QSizeF(placed.back().rect.right() + capsule_padding.right(), height + capsule_padding.top() +
                                                                          capsule_padding.bottom())
      .toSize();
}

void KeyStateIndicator::place() {
  if (parentWidget() == nullptr || items_.empty()) return;
  resize(sizeHint());
  const QWidget& pane = *parentWidget();
  // In a pane 600 high, a capsule 30 high rests at 600 - 8 - 30 = 562 at the bottom and at 8 at
  // the top; the drag offset is added to either.
  const qreal y = position_ == Position::bottom ? pane.height() - edge_padding - height() : edge_padding;
  move((pane.width() - width()) / 2, qRound(y + drag_offset_));
}

void KeyStateIndicator::setDragOffset(qreal offset) {
  drag_offset_ = offset;
  place();
}

double KeyStateIndicator::dotOpacity(double seconds, int i) {
  // The sine is brought from -1..1 to 0..1 and then to 0.3..1, so a dot never disappears. A cycle
  // takes one second and each dot is a third of it ahead of the one before.
  return ((std::sin(2 * std::numbers::pi * (seconds + i / 3.0)) + 1) * 0.5) * 0.7 + 0.3;
}

void KeyStateIndicator::updateDots() {
  const bool run = isVisible() && !sequence_.empty() && !dragging_;
  if (!run) {
    dots_.stop();
    return;
  }
  // One repaint per screen refresh, 16 ms at 60 Hz, which is also assumed when the screen gives no
  // rate.
  const qreal hz = screen() != nullptr && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60;
  dots_.setInterval(int(1000 / hz));
  if (!dots_.isActive()) dots_.start();
}

void KeyStateIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  // Half a unit inward, so that the outline, one wide, is not cut off at the widget's edge.
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath capsule;
  capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
  // The window's colour stands in for a blurred material, which a Linux
  // compositor cannot put behind one widget.
  painter.fillPath(capsule, faded(colours.color(QPalette::Window), 0.9));
  painter.setPen(QPen(faded(semanticColor(SemanticColor::label, colours), 0.15), 1));
  painter.drawPath(capsule);

  // The phase comes from the clock, not from a count of ticks, so late or missed repaints do not
  // slow the pulse.
  const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
  for (const Placed& piece : layoutItems()) {
    painter.setFont(fontOf(piece.item->kind, font()));
    switch (piece.item->kind) {
      case Kind::keyboard:
        symbolIcon("keyboard.badge.ellipsis").paint(&painter, piece.rect.toRect());
        break;
      case Kind::tableName:
        painter.setPen(semanticColor(SemanticColor::label, colours));
        painter.drawText(piece.rect, Qt::AlignCenter, piece.item->text);
        break;
      case Kind::chevron:
        painter.setPen(semanticColor(SemanticColor::tertiaryLabel, colours));
        painter.drawText(piece.rect, Qt::AlignCenter, piece.item->text);
        break;
      case Kind::divider:
        painter.fillRect(piece.rect, semanticColor(SemanticColor::tertiaryLabel, colours));
        break;
      case Kind::keyCap: {
        QPainterPath cap;
        cap.addRoundedRect(piece.rect, 4, 4);
        painter.fillPath(cap.translated(0, 0.5), faded(Qt::black, 0.12));
        painter.fillPath(cap, colours.color(QPalette::Base));
        painter.setPen(QPen(faded(semanticColor(SemanticColor::label, colours), 0.15), 0.5));
        painter.drawPath(cap);
        painter.setPen(semanticColor(SemanticColor::label, colours));
        painter.drawText(piece.rect, Qt::AlignCenter, piece.item->text);
        break;
      }
      case Kind::pending:
        for (int i = 0; i < 3; ++i) {
          const QRectF dot(piece.rect.left() + i * (dot_side + dot_spacing), piece.rect.top(), dot_side, dot_side);
          painter.setBrush(faded(semanticColor(SemanticColor::secondaryLabel, colours), dotOpacity(seconds, i)));
          painter.setPen(Qt::NoPen);
          painter.drawEllipse(dot);
        }
        break;
    }
  }
}

void KeyStateIndicator::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  // Global, because the capsule moves under the pointer during a drag and local positions would
  // move with it.
  press_x_ = event->globalPosition().x();
  press_y_ = event->globalPosition().y();
  event->accept();
}

void KeyStateIndicator::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPointF moved = event->globalPosition() - QPointF(press_x_, press_y_);
  // Applies only until the drag begins; after that the capsule follows the pointer back to its
  // start as well.
  if (!dragging_ && std::hypot(moved.x(), moved.y()) < drag_minimum) return;
  dragging_ = true;
  updateDots();
  // A slide still running from the last drag would go on writing the same offset.
  settle_.stop();
  // Only up and down: the capsule keeps its column.
  setDragOffset(moved.y());
}

void KeyStateIndicator::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  const QPointF moved = event->globalPosition() - QPointF(press_x_, press_y_);
  pressed_ = false;
  if (dragging_) {
    endDrag(moved.y());
  } else if (rect().contains(event->position().toPoint())) {
    togglePopover();
  }
}

void KeyStateIndicator::endDrag(qreal translation) {
  dragging_ = false;
  updateDots();
  const int before = y();
  // Strictly more than 50 towards the other edge switches: from the bottom, -60 goes to the top
  // while -50 slides back.
  if (position_ == Position::bottom && translation < -edge_switch) {
    position_ = Position::top;
  } else if (position_ == Position::top && translation > edge_switch) {
    position_ = Position::bottom;
  }
  // The capsule slides from where the drag left it to its edge.
  drag_offset_ = 0;
  // Placed without an offset so that y() gives the resting place, then moved back by the
  // difference. Dragged from 562 to 462 and bound for the top at 8, the offset becomes 454, so
  // nothing jumps before the slide to 0 starts.
  place();
  setDragOffset(before - y());
  settle_.setStartValue(drag_offset_);
  settle_.start();
}

void KeyStateIndicator::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateDots();
}

void KeyStateIndicator::hideEvent(QHideEvent* event) {
  // The explanation is a window of its own without a parent, so it would stay on screen after the
  // capsule has gone.
  popover_.reset();
  dots_.stop();
  QWidget::hideEvent(event);
}

const KeyStatePopover* KeyStateIndicator::popover() const { return popover_.get(); }

void KeyStateIndicator::togglePopover() {
  if (popover_) {
    popover_.reset();
    return;
  }
  popover_ = std::make_unique<KeyStatePopover>(!tables_.empty(), !sequence_.empty());
  // Its width and height are used below to place it, so it must have its final size first.
  popover_->adjustSize();
  // Above the capsule at the bottom edge, below it at the top.
  const QPoint centre = mapToGlobal(QPoint(width() / 2, 0));
  const int top = position_ == Position::bottom ? centre.y() - popover_->height() - 4 : centre.y() + height() + 4;
  popover_->move(centre.x() - popover_->width() / 2, top);
  popover_->show();
}

}  // namespace vorlix::ui
