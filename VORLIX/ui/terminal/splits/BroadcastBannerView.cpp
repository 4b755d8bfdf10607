#include "ui/terminal/splits/BroadcastBannerView.h"

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int bannerTopMargin = 6;
constexpr int bannerPaddingX = 8;
constexpr int bannerPaddingY = 3;
constexpr int bannerSpacing = 6;
constexpr int bannerTextPixels = 10;
constexpr int bannerIconSize = 10;
constexpr int bannerFadeMs = 250;
const QString bannerText = QStringLiteral("Broadcasting input");

}  // namespace

BroadcastBannerView::BroadcastBannerView(QWidget* parent)
    : FadingLayer(bannerFadeMs, QEasingCurve::InOutQuad, parent),
      icon_(symbolIcon("antenna.radiowaves.left.and.right")) {
  setAccessibleName(QStringLiteral("Broadcasting input to this pane"));
}

void BroadcastBannerView::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  fade(shown);
}

// In logical pixels, as the terminal's own cells are: a typographic point
// would make the capsule a third larger over the pane's first line.
QFont BroadcastBannerView::textFont() const {
  QFont font = this->font();
  font.setPixelSize(bannerTextPixels);
  font.setWeight(QFont::DemiBold);
  return font;
}

// A theme without the symbol's icon leaves no gap for it.
int BroadcastBannerView::iconSpace() const { return icon_.isNull() ? 0 : bannerIconSize + bannerSpacing; }

QSize BroadcastBannerView::sizeHint() const {
  const QFontMetrics metrics(textFont());
  const int width = iconSpace() + metrics.horizontalAdvance(bannerText) + 2 * bannerPaddingX;
  const int height = std::max(bannerIconSize, metrics.height()) + 2 * bannerPaddingY;
  // The shadow falls a point below the capsule.
  return {width, bannerTopMargin + height + 2};
}

QRectF BroadcastBannerView::capsule() const {
  const QSize wanted = sizeHint();
  // Out of sight above the top edge while clear.
  const double drop = (opacity() - 1) * wanted.height();
  return {(width() - wanted.width()) / 2.0, bannerTopMargin + drop, double(wanted.width()),
          double(wanted.height() - bannerTopMargin - 2)};
}

void BroadcastBannerView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity());
  const QRectF capsule = this->capsule();
  const double radius = capsule.height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(Qt::black, 0.25));
  painter.drawRoundedRect(capsule.translated(0, 1), radius, radius);
  painter.setBrush(withAlpha(semanticColor(SemanticColor::accent, palette()), 0.85));
  painter.drawRoundedRect(capsule, radius, radius);

  const QRectF content = capsule.adjusted(bannerPaddingX, bannerPaddingY, -bannerPaddingX, -bannerPaddingY);
  const QRect icon(static_cast<int>(content.left()),
                   static_cast<int>(content.center().y() - bannerIconSize / 2.0), bannerIconSize, bannerIconSize);
  icon_.paint(&painter, icon);
  painter.setPen(Qt::white);
  painter.setFont(textFont());
  painter.drawText(content.adjusted(iconSpace(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   bannerText);
}

}  // namespace vorlix::ui
