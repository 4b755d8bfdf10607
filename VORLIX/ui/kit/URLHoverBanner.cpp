#include "ui/kit/URLHoverBanner.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

// `box` with only its top-left or top-right corner rounded.
QPainterPath oneRoundedCorner(const QRectF& box, Qt::Corner corner, double radius) {
  const double r = std::min({radius, box.width() / 2, box.height() / 2});
  QPainterPath path;
  if (corner == Qt::TopLeftCorner) {
    path.moveTo(box.left(), box.top() + r);
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
  } else {
    path.moveTo(box.topLeft());
  }
  if (corner == Qt::TopRightCorner) {
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
  } else {
    path.lineTo(box.topRight());
  }
  path.lineTo(box.bottomRight());
  path.lineTo(box.bottomLeft());
  path.closeSubpath();
  return path;
}

}  // namespace

URLBanner::URLBanner(Qt::Corner roundedCorner, QWidget* parent) : QWidget(parent), rounded_(roundedCorner) {}

void URLBanner::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

void URLBanner::setMetrics(double padding, double cornerRadius) {
  padding_ = padding;
  radius_ = cornerRadius;
  updateGeometry();
  update();
}

void URLBanner::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  update();
}

QString URLBanner::shownText() const {
  const int room = std::max(0, width() - static_cast<int>(std::ceil(2 * padding_)));
  return fontMetrics().elidedText(text_, Qt::ElideMiddle, room);
}

QSize URLBanner::sizeHint() const {
  const int inner = static_cast<int>(std::ceil(2 * padding_));
  return {fontMetrics().horizontalAdvance(text_) + inner + 1, fontMetrics().height() + inner};
}

void URLBanner::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(oneRoundedCorner(QRectF(rect()), rounded_, radius_), palette().color(QPalette::Window));
  painter.setPen(semanticColor(SemanticColor::label, palette()));
  const QRectF inner = QRectF(rect()).adjusted(padding_, padding_, -padding_, -padding_);
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

URLHoverBanner::URLHoverBanner(const QString& url, double padding, double cornerRadius, QWidget* parent)
    : QWidget(parent),
      leading_(new URLBanner(Qt::TopRightCorner, this)),
      trailing_(new URLBanner(Qt::TopLeftCorner, this)) {
  for (URLBanner* const banner : {leading_, trailing_}) banner->setMetrics(padding, cornerRadius);
  trailing_->setShown(false);
  leading_->installEventFilter(this);
  setUrl(url);
}

void URLHoverBanner::setUrl(const QString& url) {
  for (URLBanner* const banner : {leading_, trailing_}) banner->setText(url);
  updateGeometry();
  place();
}

QSize URLHoverBanner::sizeHint() const { return leading_->sizeHint(); }

bool URLHoverBanner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == leading_ && event->type() == QEvent::Enter) setHoveringLeading(true);
  if (watched == leading_ && event->type() == QEvent::Leave) setHoveringLeading(false);
  return QWidget::eventFilter(watched, event);
}

void URLHoverBanner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void URLHoverBanner::setHoveringLeading(bool hovering) {
  leading_->setShown(!hovering);
  trailing_->setShown(hovering);
}

// Each banner as wide as its text, or the view, along the bottom edge.
void URLHoverBanner::place() {
  const QSize wanted = leading_->sizeHint();
  const QSize banner(std::min(wanted.width(), width()), std::min(wanted.height(), height()));
  const int top = height() - banner.height();
  leading_->setGeometry(QRect(QPoint(0, top), banner));
  trailing_->setGeometry(QRect(QPoint(width() - banner.width(), top), banner));
}

}  // namespace vorlix::ui
