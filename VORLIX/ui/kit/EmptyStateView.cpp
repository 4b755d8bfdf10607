/*
 * Stacks the labels once in the constructor and leaves their colours to recolour, which runs at
 * the end of construction and again on each palette change, so a switch to a dark palette also
 * redraws the symbol. The labels for the symbol and the message stay null when those parts are not
 * given, and recolour tests for that.
 */
#include "ui/kit/EmptyStateView.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

namespace {

constexpr int image_pixels = 22;

QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

EmptyStateView::EmptyStateView(const QString& title, const std::optional<QString>& message,
                               const std::optional<std::string>& systemImage, Qt::Alignment alignment,
                               QWidget* parent)
    : QWidget(parent), symbol_(systemImage), title_(new QLabel(title, this)) {
  // Only the horizontal part counts: Qt::AlignCenter, for example, is reduced to Qt::AlignHCenter
  // and so counts as centred.
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  const bool centred = horizontal == Qt::AlignHCenter;
  auto* const stack = new QVBoxLayout(this);
  stack->setSpacing(6);
  stack->setContentsMargins(0, 6, 0, 0);
  if (symbol_) {
    image_ = new QLabel(this);
    stack->addWidget(image_, 0, horizontal);
  }
  title_->setFont(sizedFont(font(), 12, QFont::Medium));
  stack->addWidget(title_, 0, horizontal);
  if (message) {
    message_ = new QLabel(*message, this);
    message_->setFont(sizedFont(font(), 11, QFont::Normal));
    message_->setWordWrap(true);
    message_->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeading) | Qt::AlignTop);
    stack->addWidget(message_, 0, horizontal);
  }
  stack->addStretch();
  // Centred, it grows to all the width it is given; else it keeps to its content's.
  setSizePolicy(centred ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
  recolour();
}

void EmptyStateView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // recolour sets palettes on the labels only, and their change events go to them rather than to
  // this view, so it does not set itself off again.
  if (event->type() == QEvent::PaletteChange) recolour();
}

void EmptyStateView::recolour() {
  setTextColour(title_, semanticColor(SemanticColor::label, palette()));
  if (message_ != nullptr) setTextColour(message_, semanticColor(SemanticColor::secondaryLabel, palette()));
  if (image_ == nullptr) return;
  const QIcon icon = symbolIcon(*symbol_);
  // A null icon would give an image with no pixels to paint on, so the label is emptied instead.
  if (icon.isNull()) {
    image_->clear();
    return;
  }
  // The symbol's shape in the tertiary label colour.
  QImage shape = icon.pixmap(image_pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&shape);
  // SourceIn keeps each pixel's alpha and replaces its colour: a pixel at half alpha gets the
  // tertiary colour at half its strength, so soft edges survive.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(shape.rect(), semanticColor(SemanticColor::tertiaryLabel, palette()));
  painter.end();
  image_->setPixmap(QPixmap::fromImage(shape));
}

}  // namespace vorlix::ui
