/*
 * Combines a thumbnail, a caption and a painted card into one clickable button. The layout places
 * the two child widgets, and paintEvent() draws the card around wherever the thumbnail ended up.
 * Enter and leave events set the hover flag, from which stroke() derives the outline, while
 * resizing shortens the caption again from the full title.
 */
#include "ui/terminal/splits/LayoutThumbButton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <utility>

#include "ui/kit/KitColors.h"
#include "ui/terminal/splits/LayoutShapeThumbnail.h"

namespace vorlix::ui {
namespace {

constexpr QSize thumbnail_size(72, 48);
constexpr int thumbnail_padding = 4;
constexpr int caption_spacing = 5;
constexpr double card_radius = 6;
constexpr double caption_points = 9;

}  // namespace

LayoutThumbButton::LayoutThumbButton(SplitLayoutShape shape, const std::string& title, std::function<void()> action,
                                     QWidget* parent)
    : QAbstractButton(parent),
      title_(QString::fromStdString(title)),
      thumbnail_(new LayoutShapeThumbnail(shape)),
      caption_(new QLabel) {
  thumbnail_->setFixedSize(thumbnail_size);
  // Without this on both children they would receive the mouse events themselves instead of the
  // button.
  thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption_->setAlignment(Qt::AlignHCenter);
  // The caption's own width is ignored, so a long title can't widen the button; resizeEvent()
  // shortens it to fit.
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont font = caption_->font();
  font.setPointSizeF(caption_points);
  caption_->setFont(font);
  caption_->setText(title_);

  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, thumbnail_padding, 0, 0);
  // The card extends 4 below the thumbnail, so the gap of 5 is counted from the card's edge: 9 in
  // all.
  column->setSpacing(caption_spacing + thumbnail_padding);
  column->addWidget(thumbnail_, 0, Qt::AlignHCenter);
  column->addWidget(caption_);
  setMinimumWidth(thumbnail_size.width() + 2 * thumbnail_padding);

  // The button's text keeps the full title even when the caption is shortened.
  setText(title_);
  setToolTip(toolTipFor(title, shape.paneCount()));
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QString LayoutThumbButton::toolTipFor(const std::string& title, int paneCount) {
  return QStringLiteral("%1 — %2 pane%3")
      .arg(QString::fromStdString(title))
      .arg(paneCount)
      .arg(paneCount == 1 ? QString() : QStringLiteral("s"));
}

LayoutThumbButton::Stroke LayoutThumbButton::stroke() const {
  if (hovering_) return {semanticColor(SemanticColor::accent, palette()), 1.5};
  return {withAlpha(semanticColor(SemanticColor::secondaryLabel, palette()), 0.25), 0.5};
}

QString LayoutThumbButton::caption() const { return caption_->text(); }

void LayoutThumbButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Stroke outline = stroke();
  // Inset by half the pen so the outline stays inside the padded card.
  const double inset = outline.width / 2;
  // For a 1.5 outline the inset is 0.75: a 72-point-wide thumbnail gets a rectangle 80 - 1.5 =
  // 78.5 wide, and the stroke's outer edge lands exactly on the 4-point padding.
  const QRectF card = QRectF(thumbnail_->geometry())
                          .adjusted(-thumbnail_padding + inset, -thumbnail_padding + inset,
                                    thumbnail_padding - inset, thumbnail_padding - inset);
  painter.setPen(QPen(outline.color, outline.width));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRoundedRect(card, card_radius, card_radius);
}

void LayoutThumbButton::enterEvent(QEnterEvent* event) {
  setHovering(true);
  QAbstractButton::enterEvent(event);
}

void LayoutThumbButton::leaveEvent(QEvent* event) {
  setHovering(false);
  QAbstractButton::leaveEvent(event);
}

void LayoutThumbButton::resizeEvent(QResizeEvent* event) {
  // Starts from title_, not from the shown caption, so the text grows back when the button widens.
  caption_->setText(caption_->fontMetrics().elidedText(title_, Qt::ElideRight, width()));
  QAbstractButton::resizeEvent(event);
}

void LayoutThumbButton::setHovering(bool hovering) {
  // Repaints only on a real change.
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  update();
}

}  // namespace vorlix::ui
