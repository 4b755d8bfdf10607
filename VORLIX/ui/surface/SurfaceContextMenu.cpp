/*
 * Builds a QMenu from the pane's menu items, pops it up without blocking and remembers it while it
 * is open, so that its items can be read back.
 */
#include "ui/surface/SurfaceContextMenu.h"

#include <QtCore/QPointer>

#include "bridge/SurfaceViewModel.h"

namespace vorlix::ui {

namespace {

QPointer<QMenu>& openMenu() {
  // A QPointer turns null by itself if the menu is destroyed, for instance along with its parent.
  static QPointer<QMenu> menu;
  return menu;
}

}  // namespace

QMenu* makeSurfaceContextMenu(const std::shared_ptr<SurfaceViewModel>& pane, const std::vector<SurfaceMenuItem>& items,
                              QWidget* parent) {
  auto* const menu = new QMenu(parent);
  for (const SurfaceMenuItem& item : items) {
    if (item.isSeparator()) {
      menu->addSeparator();
      continue;
    }
    QAction* const action = menu->addAction(QString::fromStdString(item.title));
    action->setEnabled(item.state.enabled);
    // Only a checked item is made checkable, so the others show no empty box; it comes before
    // setChecked, which does nothing on an uncheckable action.
    action->setCheckable(item.state.checked);
    action->setChecked(item.state.checked);
    QObject::connect(action, &QAction::triggered, menu, [weak = std::weak_ptr(pane), id = item.action] {
      if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) performSurfaceAction(*alive, id);
    });
  }
  return menu;
}

void popUpContextMenu(QMenu* menu, const QPoint& position) {
  menu->setAttribute(Qt::WA_DeleteOnClose);
  openMenu() = menu;
  QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
    // A menu that hides after a newer one has opened must not clear the newer one's entry.
    if (openMenu() == menu) openMenu() = nullptr;
  });
  menu->popup(position);
}

std::vector<ShownMenuItem> openContextMenuItems() {
  std::vector<ShownMenuItem> shown;
  const QMenu* const menu = openMenu();
  if (menu == nullptr) return shown;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) shown.push_back({action->text().toStdString(), action->isEnabled()});
  }
  return shown;
}

}  // namespace vorlix::ui
