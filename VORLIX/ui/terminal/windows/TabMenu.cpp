/*
 * Turns the tab menu's model into a Qt menu. openTabMenuModel makes the model and announces it,
 * and makeTabMenu builds the actions, connects them and last swaps the palette's plain action for
 * the swatches.
 */
#include "ui/terminal/windows/TabMenu.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "terminal/windows/TabContextMenu.h"
#include "ui/kit/MenuBuilder.h"
#include "ui/terminal/windows/TabColorMenuView.h"

namespace vorlix::ui {
namespace {

// The palette in place of the plain action the builder made for its item.
void showPalette(QMenu& menu, QAction& placeholder, const MenuRepresentedObject& tab) {
  auto* const palette = new QWidgetAction(&menu);
  palette->setObjectName(placeholder.objectName());
  const QPointer<QMenu> open(&menu);
  palette->setDefaultWidget(
      new TabColorMenuView(TabContextMenu::paletteSelection(tab), [open, tab](TerminalTabColor color) {
        TabContextMenu::chooseTabColor(tab, color);
        if (open != nullptr) open->close();
      }));
  // The insertion needs the placeholder still in the menu to mark the position. Were it removed
  // first, Qt would append the palette at the end.
  menu.insertAction(&placeholder, palette);
  menu.removeAction(&placeholder);
  placeholder.deleteLater();
}

}  // namespace

std::shared_ptr<Menu> openTabMenuModel(WindowId clicked) {
  std::shared_ptr<Menu> menu = TabContextMenu::systemTabMenu(clicked);
  // Posted before the model is handed back, so that what the observers add is there when the Qt
  // menu is built.
  NotificationCenter::shared().post(Menu::willOpenNotification, static_cast<const void*>(menu.get()));
  return menu;
}

QMenu* makeTabMenu(std::shared_ptr<Menu> model, QWidget* parent) {
  auto* const menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Palette entries are only noted while the builder fills the menu and are swapped after it
  // returns. The QPointer turns null should an action be gone by then.
  std::vector<std::pair<QPointer<QAction>, MenuRepresentedObject>> palettes;
  buildMenu(*model, menu, {}, [menu, &palettes](QAction& action, const MenuItem& item, const MenuItemCheck&) {
    if (item.identifier == TabContextMenu::paletteIdentifier) {
      palettes.emplace_back(&action, item.representedObject);
      return;
    }
    if (!item.action) return;
    // The connection keeps its own copy of the item, so the model need not outlive this call.
    QObject::connect(&action, &QAction::triggered, menu, [chosen = item] { TabContextMenu::perform(chosen); });
  });
  for (const auto& [placeholder, tab] : palettes) {
    if (placeholder != nullptr) showPalette(*menu, *placeholder, tab);
  }
  return menu;
}

}  // namespace vorlix::ui
