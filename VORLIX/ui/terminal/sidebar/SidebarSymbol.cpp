/*
 * Makes a fixed-size label from a named icon, repainted in a single colour.
 */
#include "ui/terminal/sidebar/SidebarSymbol.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

QLabel* sidebarSymbolLabel(std::string_view symbol, int points, const QColor& color, QWidget* parent) {
  auto* const label = new QLabel(parent);
  label->setProperty("symbol", QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())));
  label->setFixedSize(points, points);
  label->setAlignment(Qt::AlignCenter);
  QPixmap pixmap = symbolIcon(symbol).pixmap(points, points);
  // A painter cannot open on a null pixmap, so an icon that yields none leaves a blank label that
  // keeps its size and name.
  if (!pixmap.isNull()) {
    // The theme's colours give way to the row's: only the shape is kept.
    QPainter tint(&pixmap);
    // SourceIn scales the colour by the alpha already there, so clear pixels stay clear.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), color);
  }
  label->setPixmap(pixmap);
  return label;
}

}  // namespace vorlix::ui
