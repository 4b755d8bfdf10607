/*
 * Sizes and paints a pane's number as a capsule. setNumber stores the number and the focus before
 * it resizes, because sizeHint measures the stored number. Measuring and painting share
 * numberFont, so the text fits the capsule made for it.
 */
#include "ui/terminal/splits/PaneNumberBadge.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int badgePaddingX = 5;
constexpr int badgePaddingY = 1;
constexpr int badgeTextPixels = 10;

}  // namespace

PaneNumberBadge::PaneNumberBadge(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaneNumberBadge::setNumber(int index, bool focused) {
  index_ = index;
  focused_ = focused;
  setAccessibleName(QStringLiteral("Pane %1").arg(index));
  resize(sizeHint());
  // A change of focus alone keeps the size, so the resize would bring no repaint by itself.
  update();
}

// In logical pixels, as the banner's text is.
QFont PaneNumberBadge::numberFont() const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(badgeTextPixels);
  font.setWeight(QFont::DemiBold);
  return font;
}

QSize PaneNumberBadge::sizeHint() const {
  const QFontMetrics metrics(numberFont());
  return {metrics.horizontalAdvance(QString::number(index_)) + 2 * badgePaddingX,
          metrics.height() + 2 * badgePaddingY};
}

void PaneNumberBadge::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The opacity multiplies the alphas below: unfocused, the fill's 0.35 comes out at about 0.19.
  painter.setOpacity(focused_ ? 1.0 : 0.55);
  // Half the pen's width of 0.5 is taken off each side, because the outline is centred on the
  // capsule's edge and would otherwise be clipped.
  const QRectF capsule = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  const double radius = capsule.height() / 2;
  const QColor accent = semanticColor(SemanticColor::accent, palette());
  painter.setBrush(focused_ ? withAlpha(accent, 0.9) : withAlpha(Qt::black, 0.35));
  painter.setPen(QPen(withAlpha(Qt::white, focused_ ? 0.4 : 0.12), 0.5));
  painter.drawRoundedRect(capsule, radius, radius);
  painter.setFont(numberFont());
  // The capsule is dark glass over the terminal in either look, so the
  // secondary text is the dark look's: light at 55 %.
  painter.setPen(focused_ ? QColor(Qt::white) : withAlpha(Qt::white, 0.55));
  painter.drawText(rect(), Qt::AlignCenter, QString::number(index_));
}

}  // namespace vorlix::ui
