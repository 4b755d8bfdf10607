#include "ui/terminal/sidebar/SidebarText.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QLabel>

namespace vorlix::ui {

QFont sidebarFont(SidebarTextStyle style) {
  QFont font = style.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  font.setPointSizeF(style.points);
  if (style.semibold) font.setWeight(QFont::DemiBold);
  return font;
}

QLabel* sidebarLabel(const QString& text, SidebarTextStyle style, SemanticColor colour) {
  auto* const label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(sidebarFont(style));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(colour, palette));
  label->setPalette(palette);
  return label;
}

}  // namespace vorlix::ui
