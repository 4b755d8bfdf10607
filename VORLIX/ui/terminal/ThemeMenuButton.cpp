#include "ui/terminal/ThemeMenuButton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include "bridge/ThemeMenuModel.h"
#include "platform/DesktopAppearance.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int button_size = 20;
constexpr int symbol_size = 14;

// The symbol's shape filled with one colour, as a template image is drawn.
QIcon tinted(const QIcon& icon, const QColor& colour) {
  QPixmap pixmap = icon.pixmap(symbol_size, symbol_size);
  if (pixmap.isNull()) return icon;
  QPainter painter(&pixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), colour);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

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
  themes->clear();
  for (const ThemeMenuModel::Section& section : model_.sections()) {
    themes->addSection(QString::fromStdString(section.title));
    for (const ThemeMenuModel::Item& item : section.items) {
      QAction* const action = themes->addAction(QString::fromStdString(item.displayName));
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
      connect(action, &QAction::triggered, this, [this, name = item.themeName] { model_.select(name); });
    }
  }
  themes->addSeparator();
  connect(themes->addAction(QStringLiteral("Import theme…")), &QAction::triggered, this,
          [this] { static_cast<void>(spawn(model_.importThemeFromPanel())); });
  connect(themes->addAction(QStringLiteral("Use System Default")), &QAction::triggered, this,
          [this] { model_.useSystemDefault(); });
}

void ThemeMenuButton::updateSymbol() { setIcon(tinted(symbolIcon(symbol()), symbolColor())); }

}  // namespace vorlix::ui
