/*
 * Registers a provider that goes from a tab's widget to its page, left sidebar and project rail,
 * and describes the rail as Json. It only reads the widgets. Positions are mapped to global
 * coordinates at the time of the call, so they hold until the window moves or its layout changes.
 */
#include "ui/app/RailReadout.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "ui/app/TestControl.h"
#include "ui/terminal/sidebar/ProjectRailButton.h"
#include "ui/terminal/sidebar/ProjectRailColumn.h"
#include "ui/terminal/sidebar/RailFaceButton.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

Json centreOf(const QWidget& widget) {
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  return {centre.x(), centre.y()};
}

// Goes through the same actions in the same order as itemCentresOf, dividers included, so that an
// index into the titles also finds the centre to click.
Json titlesOf(const QMenu& menu) {
  Json titles = Json::array();
  for (const QAction* action : menu.actions()) {
    titles.push_back(action->isSeparator() ? std::string("---") : action->text().toStdString());
  }
  return titles;
}

Json itemCentresOf(const QMenu& menu) {
  Json centres = Json::array();
  for (QAction* const action : menu.actions()) {
    // An action is no widget of its own, so its place comes from the menu's geometry for it.
    const QPoint centre = menu.mapToGlobal(menu.actionGeometry(action).center());
    centres.push_back({centre.x(), centre.y()});
  }
  return centres;
}

Json railOf(const ProjectRailColumn& rail) {
  // Both arrays are filled in one pass, which keeps a tile's name and centre at the same index.
  Json tiles = Json::array();
  Json tileCentres = Json::array();
  for (const RailTileSlot* slot : rail.tiles()) {
    tiles.push_back(slot->tile().tile().project.name);
    const ProjectRailButton& tile = slot->tile();
    // Uses the centre of the tile's square and not of the whole button, which may differ from it.
    const QPoint centre = tile.mapToGlobal(tile.square().center().toPoint());
    tileCentres.push_back({centre.x(), centre.y()});
  }
  const std::optional<std::string>& badge = rail.moreButton().badge();
  return {{"width", rail.width()},
          {"tiles", tiles},
          {"tileCentres", tileCentres},
          {"more", rail.moreButton().isVisible()},
          {"moreBadge", badge ? Json(*badge) : Json()},
          {"find", rail.findButton().isVisible()},
          {"toggle", rail.toggleButton().property("symbol").toString().toStdString()},
          {"toggleHelp", rail.toggleButton().toolTip().toStdString()},
          {"addMenuOpen", rail.addMenu().isVisible()},
          {"addMenu", titlesOf(rail.addMenu())},
          {"addMenuCentres", itemCentresOf(rail.addMenu())},
          {"moreButton", centreOf(rail.moreButton())},
          {"addButton", centreOf(rail.addButton())},
          {"toggleButton", centreOf(rail.toggleButton())}};
}

}  // namespace

void addRailReadout() {
  TestControl::addTabStateProvider("rail", [](QWidget* widget) -> Json {
    // A failed cast gives null and a cast of null stays null, so a widget that is no TabPage and a
    // page without a TerminalSidebarView both end in a null "rail".
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    const auto* const sidebar =
        page != nullptr ? dynamic_cast<const TerminalSidebarView*>(page->leftSidebar()) : nullptr;
    return sidebar != nullptr ? railOf(sidebar->rail()) : Json();
  });
}

}  // namespace vorlix::ui
