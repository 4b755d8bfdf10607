/*
 * Paints the colour swatches and lays them out as the tab menu's palette. A click goes to the
 * TabColorSelection, which holds the current colour, and showSelection then asks it for every
 * swatch's glyph, so that the mark moves from the old swatch to the new one.
 */
#include "ui/terminal/windows/TabColorMenuView.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <string>

#include "ui/kit/KitColors.h"
#include "ui/kit/RgbaColor.h"

namespace vorlix::ui {
namespace {

constexpr int glyph_side = 16;

}  // namespace

TabColorSwatch::TabColorSwatch(TerminalTabColor color, QWidget* parent) : QAbstractButton(parent), color_(color) {
  setFixedSize(side, side);
  setFocusPolicy(Qt::NoFocus);
  setToolTip(QString::fromStdString(std::string(displayName(color))));
}

void TabColorSwatch::setGlyph(TabColorSwatchGlyph glyph) {
  if (glyph == glyph_) return;
  glyph_ = glyph;
  update();
}

void TabColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The circle stays one pixel inside the centred 16-pixel glyph box, which leaves room for the
  // pen: it starts at (20 - 16) / 2 + 1 = 3 and is 14 wide.
  const QRectF circle((side - glyph_side) / 2.0 + 1, (side - glyph_side) / 2.0 + 1, glyph_side - 2, glyph_side - 2);
  const std::optional<Rgba> fill = displayColor(color_);
  if (!fill) {
    const QColor ring = semanticColor(SemanticColor::secondaryLabel, palette());
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    if (glyph_ == TabColorSwatchGlyph::slashedRing) {
      // From (5.5, 14.5) to (14.5, 5.5), so the slash ends just inside the ring.
      painter.drawLine(circle.bottomLeft() + QPointF(2.5, -2.5), circle.topRight() + QPointF(-2.5, 2.5));
    }
    return;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(qColorOf(*fill));
  painter.drawEllipse(circle);
  if (glyph_ != TabColorSwatchGlyph::checkedCircle) return;
  const QPointF centre = circle.center();
  QPainterPath check;
  check.moveTo(centre + QPointF(-3.5, 0));
  check.lineTo(centre + QPointF(-1, 2.5));
  check.lineTo(centre + QPointF(3.5, -2.5));
  painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(check);
}

TabColorMenuView::TabColorMenuView(TerminalTabColor initial, TabColorSelection::OnSelect onSelect, QWidget* parent)
    : QWidget(parent), selection_(initial, std::move(onSelect)) {
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(12, 4, 12, 4);
  column->setSpacing(3);
  column->setAlignment(Qt::AlignLeft);
  auto* const caption = new QLabel(tr("Tab Color"), this);
  caption->setContentsMargins(0, 0, 0, 2);
  column->addWidget(caption, 0, Qt::AlignLeft);
  for (const auto& colors : tabColorPaletteRows) {
    auto* const row = new QHBoxLayout;
    row->setSpacing(2);
    for (const TerminalTabColor color : colors) {
      auto* const swatch = new TabColorSwatch(color, this);
      // The choice comes first because the glyphs are worked out from it. The callback runs within
      // choose, so it may close a menu around this view, whose deletion Qt puts off, but must not
      // delete the view outright.
      connect(swatch, &QAbstractButton::clicked, this, [this, color] {
        selection_.choose(color);
        showSelection();
      });
      row->addWidget(swatch, 0, Qt::AlignVCenter);
      swatches_.push_back(swatch);
    }
    row->addStretch(1);
    column->addLayout(row);
  }
  // Swatches start as plain rings, so the initial colour needs this pass to get its mark.
  showSelection();
}

void TabColorMenuView::showSelection() {
  for (TabColorSwatch* const swatch : swatches_) swatch->setGlyph(selection_.glyph(swatch->color()));
}

}  // namespace vorlix::ui
