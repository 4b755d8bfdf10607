/*
 * A button of fixed width and free height that paints itself: first the window colour over its
 * whole area, then a tinted chevron in the middle. Its tooltip and accessible texts are looked up
 * once, in the constructor.
 */
#include "ui/terminal/sidebar/SidebarExpandRail.h"

#include <algorithm>

#include <QtGui/QPainter>

#include "base/LocalizedText.h"
#include "terminal/sidebar/SidebarLayoutState.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

QString localized(std::string_view key, std::string_view english) {
  return QString::fromStdString(localizedText(key, english));
}

}  // namespace

SidebarExpandRail::SidebarExpandRail(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("expand-rail"));
  setFixedWidth(int(SidebarLayoutState::expandRailWidth));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // Neither a click nor Tab moves the keyboard focus here, so a press leaves it where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  const QString label = localized("sidebar.right.expandRail.label", "Show right sidebar");
  setToolTip(label);
  setAccessibleName(label);
  setAccessibleDescription(localized("a11y.sidebar.right.expandRail.help", "Expand the AI / plugins sidebar"));
}

QSize SidebarExpandRail::sizeHint() const { return {int(SidebarLayoutState::expandRailWidth), chevronSize.height()}; }

void SidebarExpandRail::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // A square symbol scaled proportionally into the chevron's box.
  const int side = std::min(chevronSize.width(), chevronSize.height());
  // The side is the smaller of 9 and 14, so the symbol is a 9 by 9 square centred in a 9 by 14
  // box, which is itself centred in the rail.
  const QPixmap chevron = tintedSymbol("chevron.left", semanticColor(SemanticColor::secondaryLabel, palette()), side,
                                       devicePixelRatioF());
  QRect box(QPoint(0, 0), chevronSize);
  box.moveCenter(rect().center());
  QRect symbol(QPoint(0, 0), QSize(side, side));
  symbol.moveCenter(box.center());
  // Without a pixmap the rail stays a plain strip that can still be pressed.
  if (!chevron.isNull()) painter.drawPixmap(symbol, chevron);
}

}  // namespace vorlix::ui
