/*
 * Turns a kit colour into a concrete QColor: a colour of its own passes through unchanged, while a
 * semantic one is looked up in the palette handed in. The text-based shades are the window's text
 * faded by withOpacity, so one palette decides them all.
 */
#include "ui/kit/KitColors.h"

#include "base/Overloaded.h"

namespace vorlix::ui {

QColor semanticColor(SemanticColor color, const QPalette& palette) {
  const QColor text = palette.color(QPalette::WindowText);
  switch (color) {
    case SemanticColor::label: return text;
    case SemanticColor::secondaryLabel: return withOpacity(text, 0.55);
    case SemanticColor::tertiaryLabel: return withOpacity(text, 0.26);
    case SemanticColor::accent: return palette.color(QPalette::Highlight);
    case SemanticColor::secondaryFill: return withOpacity(text, 0.10);
  }
  // Reached only by a value outside the enumerators; plain text colour is the fallback.
  return text;
}

QColor resolved(const KitColor& color, const QPalette& palette) {
  return std::visit(Overloaded{[](const QColor& own) { return own; },
                               [&](SemanticColor semantic) { return semanticColor(semantic, palette); }},
                    color);
}

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

QColor withOpacity(QColor color, double opacity) {
  // Fades relative to the present alpha: a colour at 0.5 with opacity 0.10 ends at 0.05, where
  // withAlpha would set it to 0.10.
  color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
  return color;
}

namespace DesignColor {

QColor success() { return QColor(0x34, 0xC7, 0x59); }
QColor warning() { return QColor(0xFF, 0x95, 0x00); }
QColor danger() { return QColor(0xFF, 0x3B, 0x30); }
QColor info() { return QColor::fromRgbF(0.0f, 0.48f, 0.95f); }
QColor successHighContrast() { return QColor::fromRgbF(0.0f, 0.45f, 0.85f); }
QColor warningHighContrast() { return QColor::fromRgbF(0.85f, 0.5f, 0.0f); }
QColor dangerHighContrast() { return QColor::fromRgbF(0.85f, 0.2f, 0.05f); }

}  // namespace DesignColor

}  // namespace vorlix::ui
