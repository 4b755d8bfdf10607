/*
 * Puts a colour dot and a reset-zoom button on a strip tab and keeps them in step with the tab's
 * page. The first showTabAccessory call for a tab creates and connects both, and later calls find
 * them again by object name and refresh them.
 */
#include "ui/terminal/windows/TabAccessory.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "ui/kit/KitColors.h"
#include "ui/kit/RgbaColor.h"
#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/ResetZoomIcon.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

constexpr int reset_zoom_side = 20;

QToolButton* makeResetZoomButton(QWidget* parent) {
  auto* const button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(resetZoomTabButtonName));
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  button->setToolTip(QObject::tr("Reset Zoom"));
  button->setFixedSize(reset_zoom_side, reset_zoom_side);
  button->setIconSize(QSize(reset_zoom_side - 6, reset_zoom_side - 6));
  button->hide();
  return button;
}

}  // namespace

TabColorDot::TabColorDot(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(tabColorDotName));
  setFixedSize(side, side);
  QSizePolicy policy = sizePolicy();
  // Without this the layout would take the dot's room back whenever it is hidden, and the title
  // would shift.
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  hide();
}

void TabColorDot::setTabColor(TerminalTabColor color) {
  // The first colour is none and the constructor hides the dot, so leaving early for an equal
  // colour keeps the two in agreement.
  if (color == color_) return;
  color_ = color;
  setVisible(displayColor(color).has_value());
  update();
}

void TabColorDot::paintEvent(QPaintEvent*) {
  const std::optional<Rgba> color = displayColor(color_);
  if (!color) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(qColorOf(*color));
  painter.drawEllipse(rect());
}

TabColorDot* tabColorDotOf(const TabButton& button) {
  return button.findChild<TabColorDot*>(QString::fromLatin1(tabColorDotName));
}

QToolButton* resetZoomTabButtonOf(const TabButton& button) {
  return button.findChild<QToolButton*>(QString::fromLatin1(resetZoomTabButtonName));
}

void showTabAccessory(TabButton& button, const TabPage& page, const std::function<void()>& resetZoom,
                      const std::function<void(QPoint)>& openMenu) {
  TabColorDot* dot = tabColorDotOf(button);
  QToolButton* reset = resetZoomTabButtonOf(button);
  // The dot and the button are made together, so a dot that is found means the button was found
  // too.
  if (dot == nullptr) {
    dot = new TabColorDot(&button);
    button.accessoryRow()->insertWidget(0, dot, 0, Qt::AlignCenter);
    reset = makeResetZoomButton(&button);
    button.accessoryRow()->addWidget(reset, 0, Qt::AlignCenter);
    // The connections hold copies of the first call's callbacks. Those given in later calls are
    // not used, so the callbacks must stay right for the tab's whole life.
    QObject::connect(reset, &QAbstractButton::clicked, &button, [resetZoom] { resetZoom(); });
    button.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&button, &QWidget::customContextMenuRequested, &button,
                     [&button, openMenu](QPoint at) { openMenu(button.mapToGlobal(at)); });
  }
  dot->setTabColor(page.tabColor);
  reset->setVisible(page.surfaceIsZoomed);
  const SemanticColor tint = page.isMain() ? SemanticColor::accent : SemanticColor::secondaryLabel;
  showResetZoomIcon(*reset, semanticColor(tint, button.palette()));
}

}  // namespace vorlix::ui
