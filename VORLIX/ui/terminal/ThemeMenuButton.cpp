/*
 * Paints a sun or moon for the current theme and fills the button's menu from the ThemeMenuModel.
 * A picked entry only calls the model; the icon follows when the model's current value or the
 * desktop appearance signals a change. Those signals, palette changes and window activation all
 * end in updateSymbol, which paints the symbol afresh in one colour. The menu is rebuilt from the
 * model before it shows, so nothing has to keep its entries up to date in between.
 */
#include "ui/terminal/ThemeMenuButton.h"

#include <QtCore/QEvent>
#include <QtCore/QLineF>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QMenu>

#include "bridge/ThemeMenuModel.h"
#include "platform/DesktopAppearance.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int button_size = 20;
constexpr int symbol_size = 14;

// A sun (a disc and eight rays) or a crescent moon, for icon themes that
// have neither.
QPixmap drawnSymbol(bool moon, qreal scale) {
  // The pixmap is sized in device pixels and then told its ratio, so the drawing below works in 14
  // × 14 units at any scale: a scale of 2 gives 28 × 28 pixels.
  QPixmap pixmap(QSize(symbol_size, symbol_size) * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(symbol_size / 2.0, symbol_size / 2.0);
  if (moon) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre, 5.5, 5.5);
    // Clearing a second disc, shifted up and to the right, cuts the crescent out of the first; the
    // brush colour plays no part in this mode.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(centre + QPointF(3.0, -2.5), 4.6, 4.6);
    return pixmap;
  }
  painter.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::black);
  painter.drawEllipse(centre, 2.9, 2.9);
  for (int ray = 0; ray < 8; ++ray) {
    // Each ray runs from 4.6 to 6.3 units off the centre. The round cap adds half the pen's 1.4,
    // so it ends at 7.0, just at the pixmap's edge.
    const QLineF along = QLineF::fromPolar(4.6, ray * 45.0).translated(centre);
    painter.drawLine(along.p2(), QLineF::fromPolar(6.3, ray * 45.0).translated(centre).p2());
  }
  return pixmap;
}

// The symbol's shape filled with one colour, as a template image is drawn.
QIcon tinted(const QIcon& icon, bool moon, qreal scale, const QColor& colour) {
  QPixmap pixmap = icon.pixmap(QSize(symbol_size, symbol_size), scale);
  if (pixmap.isNull()) pixmap = drawnSymbol(moon, scale);
  QPainter painter(&pixmap);
  // SourceIn keeps the alpha already there and replaces the colour, so the black used in
  // drawnSymbol never shows.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), colour);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

// The model is held by reference and must outlive the button; of the appearance only the
// connection is kept.
ThemeMenuButton::ThemeMenuButton(ThemeMenuModel& model, DesktopAppearance& appearance, QWidget* parent)
    : QToolButton(parent), model_(model) {
  setFixedSize(button_size, button_size);
  setIconSize(QSize(symbol_size, symbol_size));
  setAutoRaise(true);
  setToolTip(QStringLiteral("Choose Theme"));
  setPopupMode(QToolButton::InstantPopup);
  setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  setMenu(new QMenu(this));
  connect(menu(), &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
  current_changed_ = model_.current.changed.connect([this](const auto&) { updateSymbol(); });
  appearance_changed_ = appearance.effectiveAppearance().changed.connect([this](const auto&) { updateSymbol(); });
  updateSymbol();
}

void ThemeMenuButton::setMainWindow(bool main) {
  main_window_ = main;
  updateSymbol();
}

void ThemeMenuButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) setMainWindow(isActiveWindow());
  // A light or dark palette of the application's changes the colours.
  if (event->type() == QEvent::PaletteChange) updateSymbol();
}

QColor ThemeMenuButton::symbolColor() const {
  return semanticColor(main_window_ ? SemanticColor::label : SemanticColor::secondaryLabel, palette());
}

std::string_view ThemeMenuButton::symbol() const { return model_.symbol(); }

QMenu& ThemeMenuButton::themeMenu() {
  rebuildMenu();
  return *menu();
}

void ThemeMenuButton::rebuildMenu() {
  QMenu* const themes = menu();
  // Clearing deletes the actions of the last build, so a QAction pointer taken from the menu is
  // good only until the next rebuild.
  themes->clear();
  for (const ThemeMenuModel::Section& section : model_.sections()) {
    themes->addSection(QString::fromStdString(section.title));
    for (const ThemeMenuModel::Item& item : section.items) {
      QAction* const action = themes->addAction(QString::fromStdString(item.displayName));
      // setChecked has no effect on an action that is not checkable, so this comes first;
      // unchecked themes stay plain entries.
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
      // The name is copied into the handler, which runs after the loop's item is out of reach.
      connect(action, &QAction::triggered, this, [this, name = item.themeName] { model_.select(name); });
    }
  }
  themes->addSeparator();
  connect(themes->addAction(QStringLiteral("Import theme…")), &QAction::triggered, this,
          [this] { static_cast<void>(spawn(model_.importThemeFromPanel())); });
  connect(themes->addAction(QStringLiteral("Use System Default")), &QAction::triggered, this,
          [this] { model_.useSystemDefault(); });
}

void ThemeMenuButton::updateSymbol() {
  setIcon(tinted(symbolIcon(symbol()), model_.isDark(), devicePixelRatioF(), symbolColor()));
}

}  // namespace vorlix::ui
