/*
 * Lays out keycap and label pairs with a "recent" caption at the far end, over a faint tint. The
 * constructor creates every widget with the action labels still empty, and showLook() then only
 * sets texts and visibility, so a new selection builds nothing. Keycaps measure and paint their
 * glyph with one shared font, which keeps the cap fitted to it.
 */
#include "ui/terminal/palette/CommandPaletteFooter.h"

#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

// A label draws its text with WindowText, so that is the role to set; the colour is worked out
// from the parent's palette.
QLabel* captionLabel(const QString& text, SemanticColor colour, int pixels, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(colour, parent->palette()));
  label->setPalette(palette);
  return label;
}

// A keycap and its label, side by side.
QWidget* keyGroup(const QString& glyph, QLabel*& label, QWidget* parent) {
  auto* group = new QWidget(parent);
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(new PaletteKeycap(glyph, group));
  // `label` refers to the caller's pointer, so this assignment is what fills the footer's member
  // for showLook() to use.
  label = captionLabel(QString(), SemanticColor::secondaryLabel, 11, group);
  // In a narrow palette the hint gives way, never the key.
  label->setMinimumWidth(1);
  layout->addWidget(label);
  return group;
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const KeyboardShortcut& CommandPaletteFooter::primaryKey() {
  static const KeyboardShortcut key{KeyEquivalent::returnKey()};
  return key;
}

const KeyboardShortcut& CommandPaletteFooter::alternateKey() {
  static const KeyboardShortcut key{KeyEquivalent::returnKey(), {.option = true}};
  return key;
}

// With a fixed policy and a minimum equal to the size hint, the layout neither stretches nor
// squeezes a cap.
PaletteKeycap::PaletteKeycap(QString glyph, QWidget* parent) : QWidget(parent), glyph_(std::move(glyph)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont PaletteKeycap::glyphFont() const {
  QFont font = this->font();
  font.setPixelSize(10);
  font.setWeight(QFont::DemiBold);
  return font;
}

// Padding counts on both sides: a glyph 10 wide in a font 12 high makes a cap of 20 by 14.
QSize PaletteKeycap::sizeHint() const {
  const QFontMetrics metrics(glyphFont());
  return {metrics.horizontalAdvance(glyph_) + 2 * paddingX, metrics.height() + 2 * paddingY};
}

void PaletteKeycap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(semanticColor(SemanticColor::secondaryLabel, palette()), 0.15));
  painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.setFont(glyphFont());
  // The pen was switched off to fill the cap without an outline, and text is drawn with the pen,
  // so it must be set again here.
  painter.setPen(semanticColor(SemanticColor::label, palette()));
  painter.drawText(rect(), Qt::AlignCenter, glyph_);
}

CommandPaletteFooter::CommandPaletteFooter(double bottomCornerRadius, QWidget* parent)
    : QWidget(parent), bottomCornerRadius_(bottomCornerRadius) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 6, 12, 6);
  layout->setSpacing(10);
  layout->addWidget(keyGroup(QString::fromStdString(primaryKey().symbolString()), primary_, this));
  alternateGroup_ = keyGroup(QString::fromStdString(alternateKey().symbolString()), alternate_, this);
  layout->addWidget(alternateGroup_);
  layout->addStretch();
  recent_ = captionLabel(QStringLiteral("recent"), SemanticColor::tertiaryLabel, 10, this);
  layout->addWidget(recent_);
}

void CommandPaletteFooter::showLook(const PaletteFooterLook& look) {
  primary_->setText(QString::fromStdString(look.primaryLabel));
  // Hiding the group takes the keycap and its hint away together. The next line then stores an
  // empty text in place of the missing hint.
  alternateGroup_->setVisible(look.alternateHint.has_value());
  alternate_->setText(QString::fromStdString(look.alternateHint.value_or("")));
  recent_->setVisible(look.showsRecent);
}

void CommandPaletteFooter::paintEvent(QPaintEvent*) {
  // The panel's clip: square at the top, rounded at the bottom.
  const QRectF bounds = rect();
  QPainterPath shape;
  // The rounded rectangle curves all four corners, and a plain one over the upper half squares the
  // top two: at a height of 30 it covers the first 15 pixels.
  shape.addRoundedRect(bounds, bottomCornerRadius_, bottomCornerRadius_);
  shape.addRect(bounds.adjusted(0, 0, 0, -bounds.height() / 2));
  // Under the default odd-even rule the overlap of the two shapes would be left unfilled. The rule
  // must be set before simplified(), which uses it to merge them into one outline.
  shape.setFillRule(Qt::WindingFill);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(shape.simplified(), withAlpha(semanticColor(SemanticColor::label, palette()), 0.04));
}

}  // namespace vorlix::ui
