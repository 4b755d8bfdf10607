/*
 * Paints the read-only badge and opens its explanation on a left click. The size hint and the
 * painting measure with the same fonts, padding and spacing, so a change to one needs the same
 * change in the other. The badge starts hidden, and place() sizes it and puts it in the parent's
 * corner. The popover deletes itself after closing, and its destroyed signal clears the pointer
 * kept here.
 */
#include "ui/surface/ReadonlyBadge.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <utility>

#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/surface/ReadonlyPopoverView.h"

namespace vorlix::ui {
namespace {

constexpr int badge_margin = 8;
constexpr int badge_spacing = 5;
constexpr QMargins badge_padding{8, 4, 8, 4};
const QString eye = QString::fromUtf8("👁");
const QString badge_text = QStringLiteral("Read-only");

// Works on a copy, so the widget's own font stays as it is.
QFont badgeFont(QFont font, QFont::Weight weight) {
  font.setPointSizeF(12);
  font.setWeight(weight);
  return font;
}

}  // namespace

ReadonlyBadge::ReadonlyBadge(std::function<void()> onDisable, QWidget* parent)
    : QWidget(parent), on_disable_(std::move(onDisable)) {
  setAccessibleName(QStringLiteral("Read-only terminal"));
  applyPointerCursor(this);
  resize(sizeHint());
  hide();
}

QColor ReadonlyBadge::badgeColor() { return QColor::fromHsvF(0.08F, 0.5F, 0.8F, 1.0F); }

QSize ReadonlyBadge::sizeHint() const {
  const QFontMetrics icon(badgeFont(font(), QFont::Normal));
  const QFontMetrics text(badgeFont(font(), QFont::Medium));
  // With an eye 16 wide and a text 60 wide this gives 16 + 5 + 60 = 81, and the padding makes it
  // 97.
  const int width = icon.horizontalAdvance(eye) + badge_spacing + text.horizontalAdvance(badge_text);
  const int height = std::max(icon.height(), text.height());
  return QSize(width, height).grownBy(badge_padding);
}

void ReadonlyBadge::place() {
  if (parentWidget() == nullptr) return;
  // Comes before the move, which uses the new width: in a parent 400 wide, a badge of 97 goes to x
  // = 400 - 97 - 8 = 295.
  resize(sizeHint());
  move(parentWidget()->width() - width() - badge_margin, badge_margin);
}

void ReadonlyBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The inset is half the 1.5 pen, so the border's outer half is not cut off at the widget's edge.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
  // The window's colour stands in for a blurred material, which a Linux
  // compositor cannot put behind one widget.
  QColor material = palette().color(QPalette::Window);
  material.setAlphaF(0.9F);
  painter.fillPath(shape, material);
  QColor border = DesignColor::warning();
  border.setAlphaF(0.6F);
  painter.setPen(QPen(border, 1.5));
  painter.drawPath(shape);

  painter.setPen(badgeColor());
  const QRect content = rect().marginsRemoved(badge_padding);
  painter.setFont(badgeFont(font(), QFont::Normal));
  const int iconWidth = painter.fontMetrics().horizontalAdvance(eye);
  painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, eye);
  painter.setFont(badgeFont(font(), QFont::Medium));
  // The text starts after the eye's measured width plus the same spacing that sizeHint() allowed
  // for.
  painter.drawText(content.adjusted(iconWidth + badge_spacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   badge_text);
}

void ReadonlyBadge::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, even when the pointer has left it;
  // letting go outside cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openPopover();
}

void ReadonlyBadge::hideEvent(QHideEvent* event) {
  // Read-only mode ended: its explanation goes with the badge.
  if (popover_) popover_->close();
  QWidget::hideEvent(event);
}

// Done here and not left to QWidget's deletion of children, which runs after this class's members
// are gone, when the destroyed handler would still write to popover_.
ReadonlyBadge::~ReadonlyBadge() { delete popover_; }

void ReadonlyBadge::openPopover() {
  if (popover_ != nullptr && popover_->isVisible()) return;
  // A closed popover is deleted only when the event loop gets to it, so a hidden one may remain.
  // Its destroyed handler runs during this delete, before the assignment below, and so cannot
  // clear the new pointer.
  delete popover_;
  popover_ = new ReadonlyPopoverView(on_disable_, this);
  connect(popover_, &QObject::destroyed, this, [this] { popover_ = nullptr; });
  // Below the badge, its right edge at the badge's.
  const QPoint corner = mapToGlobal(QPoint(width(), height() + 4));
  // The width is already fixed by the popover's constructor, so it can be used before show(). A
  // corner at x = 392 puts a popover 280 wide at 112.
  popover_->move(corner.x() - popover_->width(), corner.y());
  popover_->show();
}

}  // namespace vorlix::ui
