/*
 * Turns a split tree into rectangles and paints one tinted, rounded pane for each leaf. The
 * geometry is worked out afresh from the widget's current size at every paint, so nothing has to
 * be updated on a resize.
 */
#include "ui/terminal/splits/LayoutShapeThumbnail.h"

#include <QtGui/QPainter>
#include <utility>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

// Recurses into the left child before the right, adding a rectangle only at a leaf. A width of 72
// splits into 0 to 34.5 and 37.5 to 72.
void collectPaneRects(const SplitLayoutShape& shape, const QRectF& bounds, std::vector<QRectF>& rects) {
  const SplitLayoutShape::Split* split = shape.asSplit();
  if (split == nullptr) {
    rects.push_back(bounds);
    return;
  }
  QRectF first = bounds;
  QRectF second = bounds;
  if (split->direction == SplitDirection::horizontal) {
    const double width = (bounds.width() - LayoutShapeThumbnail::gap) / 2;
    first.setWidth(width);
    // setLeft() moves only the left edge, so the second half stays flush with the right side.
    second.setLeft(bounds.right() - width);
  } else {
    const double height = (bounds.height() - LayoutShapeThumbnail::gap) / 2;
    first.setHeight(height);
    second.setTop(bounds.bottom() - height);
  }
  collectPaneRects(*split->left, first, rects);
  collectPaneRects(*split->right, second, rects);
}

}  // namespace

LayoutShapeThumbnail::LayoutShapeThumbnail(SplitLayoutShape shape, QWidget* parent)
    : QWidget(parent), shape_(std::move(shape)) {}

std::vector<QRectF> LayoutShapeThumbnail::paneRects(const SplitLayoutShape& shape, const QRectF& bounds) {
  std::vector<QRectF> rects;
  collectPaneRects(shape, bounds, rects);
  return rects;
}

void LayoutShapeThumbnail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(semanticColor(SemanticColor::accent, palette()), 0.35));
  for (const QRectF& pane : paneRects(shape_, QRectF(rect()))) painter.drawRoundedRect(pane, 2, 2);
}

}  // namespace vorlix::ui
