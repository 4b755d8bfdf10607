// What a tab page pops up over its content for its controller: menus, the
// layout picker and the comparison of two panes.

#include <QtWidgets/QMenu>
#include <memory>

#include "base/Menu.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/MenuBuilder.h"
#include "ui/surface/SurfaceContextMenu.h"
#include "ui/terminal/splits/LayoutPickerPopover.h"
#include "ui/terminal/splits/PaneDiffView.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalViewContainer.h"

namespace vorlix::ui {

namespace {

// Turns a controller's requests into widgets over the page. The menu and the layout picker need
// content to be placed on and do nothing without it, while the comparison goes straight to the
// page. Menu points lose their fractions on the way to Qt, so (12.9, 4.2) becomes (12, 4).
QPoint pointOf(Point point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

}  // namespace

void TabPage::popUpMenu(std::shared_ptr<Menu> menu, Point point) {
  // Menu actions are performed on a TerminalController, so a page whose delegate is of another
  // type shows no menu.
  const auto controller = std::dynamic_pointer_cast<TerminalController>(controller_);
  if (content_ == nullptr || controller == nullptr || menu == nullptr) return;
  auto* const shown = new QMenu(QString::fromStdString(menu->title), content_);
  // Each action keeps its own copy of the selector and a weak hold on the controller: an open menu
  // does not keep the controller alive, and a choice made after it has gone does nothing. Items
  // without an action are left unconnected.
  buildMenu(*menu, shown, {}, [shown, weak = std::weak_ptr(controller)](QAction& action, const MenuItem& item, const MenuItemCheck&) {
    if (!item.action) return;
    QObject::connect(&action, &QAction::triggered, shown,
                     [weak, selector = *item.action, represented = item.representedObject] {
                       if (const std::shared_ptr<TerminalController> alive = weak.lock()) {
                         ControllerActions::perform(*alive, selector, represented);
                       }
                     });
  });
  popUpContextMenu(shown, content_->mapToGlobal(pointOf(point)));
}

std::unique_ptr<WindowPopover> TabPage::showLayoutPicker(std::weak_ptr<TerminalController> controller,
                                                         std::function<void()> dismiss, Point anchor) {
  if (content_ == nullptr) return nullptr;
  return showLayoutPickerPopup(*content_, std::move(controller), std::move(dismiss), anchor);
}

void TabPage::showPaneComparison(SurfaceViewModel& left, SurfaceViewModel& right) {
  PaneDiffView::showComparison(left, right, this);
}

}  // namespace vorlix::ui
