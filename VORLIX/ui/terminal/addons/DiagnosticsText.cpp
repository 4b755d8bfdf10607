/*
 * Turns a DiagnosticsText style into a font and builds labels in that font and a semantic colour.
 */
#include "ui/terminal/addons/DiagnosticsText.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QLabel>

namespace vorlix::ui {

// Sizes are relative to the system's fonts: where both defaults are 10 points, the headline is 11,
// the callout 9 and the monospaced caption 8.
QFont diagnosticsFont(DiagnosticsText style) {
  QFont font = style == DiagnosticsText::captionMono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  switch (style) {
    case DiagnosticsText::headline:
      font.setPointSizeF(font.pointSizeF() + 1);
      font.setWeight(QFont::Bold);
      break;
    case DiagnosticsText::bodyMedium: font.setWeight(QFont::Medium); break;
    case DiagnosticsText::callout: font.setPointSizeF(font.pointSizeF() - 1); break;
    case DiagnosticsText::captionMono: font.setPointSizeF(font.pointSizeF() - 2); break;
  }
  return font;
}

QLabel* diagnosticsLabel(std::string_view text, DiagnosticsText style, SemanticColor colour) {
  auto* const label = new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // Left to itself, QLabel would take text that looks like markup for rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(diagnosticsFont(style));
  QPalette palette = label->palette();
  // The colour is worked out once, from the palette the label has at this point.
  palette.setColor(QPalette::WindowText, semanticColor(colour, palette));
  label->setPalette(palette);
  return label;
}

}  // namespace vorlix::ui
