/*
 * Reads the sidebar's tab list from its live widgets, so that a test can both check what is shown
 * and learn where to click. The provider goes from the page to its left sidebar and the tab list
 * column, then collects items, rows, the two bars and the close menu into one object. Positions
 * are global screen coordinates, taken at the moment of the call.
 */
#include "ui/app/TabListReadout.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include "ui/app/TestControl.h"
#include "ui/terminal/sidebar/BroadcastInputBar.h"
#include "ui/terminal/sidebar/CloseTabsMenuBar.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// QRect's centre is a whole pixel, rounded down: a widget 100 wide whose left edge is at 20 on the
// screen gives x = 20 + 49 = 69.
Json centreOf(const QWidget& widget) {
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  return {centre.x(), centre.y()};
}

// The centres are places to click only while "open" is true; a closed menu has no items on the
// screen.
Json closeMenuOf(const CloseTabsMenuBar& bar) {
  const QMenu& menu = *bar.closeMenu();
  Json items = Json::array();
  for (QAction* action : menu.actions()) {
    // Separators are left out, so an index into "items" is not an index into the menu's actions.
    if (action->isSeparator()) continue;
    const QPoint centre = menu.mapToGlobal(menu.actionGeometry(action).center());
    items.push_back({{"title", action->text().toStdString()},
                     {"enabled", action->isEnabled()},
                     {"centre", {centre.x(), centre.y()}}});
  }
  return {{"open", menu.isVisible()}, {"items", items}};
}

Json tabListOf(const TerminalSidebarTabListContent& list) {
  Json items = Json::array();
  for (const TabListItem& item : list.items()) items.push_back(item.name());
  Json rows = Json::array();
  for (const TerminalSidebarViewModel::DisplayedTab& shown : list.viewModel().displayedTabs.get()) {
    const TerminalSidebarTabRow* const row = list.row(shown.tab.id);
    // A displayed tab may have no row widget. It is then left out, so "rows" can be shorter than
    // the list of displayed tabs.
    if (row == nullptr) continue;
    rows.push_back({{"title", shown.tab.title}, {"active", row->isActive()}, {"centre", centreOf(*row)}});
  }
  const CloseTabsMenuBar* const bar = list.closeTabsBar();
  // The list's own width is used only when it has no parent widget.
  return {{"width", list.parentWidget() != nullptr ? list.parentWidget()->width() : list.width()},
          {"items", items},
          {"rows", rows},
          {"closeTabsBar", bar != nullptr ? centreOf(*bar) : Json()},
          {"closeMenu", bar != nullptr ? closeMenuOf(*bar) : Json()},
          {"scroll", list.verticalScrollBar()->value()},
          {"focused", list.hasFocus()},
          {"broadcast", list.broadcastBar()->title().toStdString()},
          {"broadcastHeight", list.broadcastBar()->height()},
          {"closeTabsBarHeight", bar != nullptr ? Json(bar->height()) : Json()}};
}

}  // namespace

void addTabListReadout() {
  TestControl::addTabStateProvider("tabList", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    // A left sidebar of another kind fails the cast and reads null, just as a missing one does.
    const auto* const sidebar =
        page != nullptr ? dynamic_cast<const TerminalSidebarView*>(page->leftSidebar()) : nullptr;
    const TerminalSidebarTabListColumn* const column = sidebar != nullptr ? sidebar->tabListColumn() : nullptr;
    return column != nullptr ? tabListOf(column->content()) : Json();
  });
}

}  // namespace vorlix::ui
