#include "ui/terminal/sidebar/SidebarText.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <cmath>

#include "ui/kit/SemanticLabel.h"

namespace vorlix::ui {

QFont sidebarFont(SidebarTextStyle style) {
  QFont font = style.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  // The sizes are logical pixels, as the rest of the window draws them;
  // typographic points would set the text a third larger on a 96-dpi screen.
  font.setPixelSize(std::max(1, int(std::lround(style.points))));
  if (style.semibold) font.setWeight(QFont::DemiBold);
  return font;
}

QLabel* sidebarLabel(const QString& text, SidebarTextStyle style, SemanticColor colour) {
  auto* const label = new SemanticLabel(text, colour);
  label->setTextFormat(Qt::PlainText);
  label->setFont(sidebarFont(style));
  return label;
}

}  // namespace vorlix::ui
