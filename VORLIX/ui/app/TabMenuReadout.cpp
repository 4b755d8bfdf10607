/*
 * Lets the test control read a tab's context menu and act on it without opening it on the screen.
 * The "tab-menu" command finds the page by its id, builds the menu model and lists its items;
 * "choose" then performs an item and "color" sets a tab colour through the palette item. A
 * separate provider tells whether a tab's title is being edited in place.
 */
#include "ui/app/TabMenuReadout.h"

#include <QtWidgets/QLineEdit>
#include <memory>
#include <optional>
#include <string>

#include "terminal/windows/TabContextMenu.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TabReadout.h"
#include "ui/app/TestControl.h"
#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/TabMenu.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// Keeps a missing text, read as null, apart from one that is set but empty.
Json orNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

std::string_view stateName(MenuItemState state) {
  switch (state) {
    case MenuItemState::on:
      return "on";
    case MenuItemState::mixed:
      return "mixed";
    case MenuItemState::off:
      break;
  }
  // Reached for off, and for a value outside the enumeration as well.
  return "off";
}

// Recurses into submenus. "submenu" is present only on an item that has one, whereas a missing
// identifier or action is still listed, as null.
Json itemsOf(const Menu& menu) {
  Json items = Json::array();
  for (const auto& item : menu.items) {
    Json read{{"title", item->title},
              {"identifier", orNull(item->identifier)},
              {"action", orNull(item->action)},
              {"enabled", item->enabled},
              {"state", stateName(item->state)},
              {"separator", item->separator}};
    if (item->submenu) read["submenu"] = itemsOf(*item->submenu);
    items.push_back(std::move(read));
  }
  return items;
}

// Searches depth first and returns the first match, so an item inside an earlier submenu is found
// before a later one at the top with the same title. A separator can be found by its identifier
// only. The result points into the menu, which must outlive it.
const MenuItem* findItem(const Menu& menu, const std::string& wanted) {
  for (const auto& item : menu.items) {
    if (item->identifier == wanted || (!item->separator && item->title == wanted)) return item.get();
    if (item->submenu) {
      if (const MenuItem* const found = findItem(*item->submenu, wanted)) return found;
    }
  }
  return nullptr;
}

// Searches the pages of all window frames. A missing "tab", one that is not a string and an
// unknown id all give null.
TabPage* tabNamed(const Json& request) {
  const auto named = request.find("tab");
  if (named == request.end() || !named->is_string()) return nullptr;
  for (const WindowFrame* const frame : WindowFrame::all()) {
    for (TabPage* const page : frame->pages()) {
      if (tabIdOf(*page) == named->get_ref<const std::string&>()) return page;
    }
  }
  return nullptr;
}

// Each path replies exactly once, and the first failure ends the request.
void tabMenu(const Json& request, TestControl::Reply reply) {
  const TabPage* const page = tabNamed(request);
  if (page == nullptr) return reply(failure("no such tab"));
  const std::shared_ptr<Menu> menu = openTabMenuModel(page->id());
  // The items are read before anything is performed, so the answer shows the menu as it was before
  // the choice.
  Json answer{{"ok", true}, {"items", itemsOf(*menu)}};
  if (const auto choose = request.find("choose"); choose != request.end()) {
    const MenuItem* const item = choose->is_string() ? findItem(*menu, choose->get<std::string>()) : nullptr;
    if (item == nullptr) return reply(failure("no such item"));
    if (!item->enabled) return reply(failure("disabled"));
    // An enabled item can still fail here, when nothing takes its action.
    if (!TabContextMenu::perform(*item)) return reply(failure("nothing performs it"));
  }
  // Looked at after "choose", and a request may carry both.
  if (const auto color = request.find("color"); color != request.end()) {
    const std::optional<TerminalTabColor> chosen =
        color->is_number_integer() ? terminalTabColorFromRaw(color->get<int>()) : std::nullopt;
    if (!chosen) return reply(failure("no such colour"));
    // The palette item's represented object is passed on with the colour, so a menu without that
    // item has nothing to apply the colour to.
    const MenuItem* const palette = findItem(*menu, std::string(TabContextMenu::paletteIdentifier));
    if (palette == nullptr) return reply(failure("no palette"));
    TabContextMenu::chooseTabColor(palette->representedObject, *chosen);
  }
  reply(std::move(answer));
}

// The title editor is reached through the frame, which may hold several pages, so finding an
// editor open is not enough. The button it sits in tells which tab is edited: its window() must
// equal this page's id. A page without a frame, or an editor outside a tab button, reads false.
bool isEditing(const TabPage& page) {
  const WindowFrame* const frame = page.windowFrame();
  const QLineEdit* const editor = frame != nullptr ? frame->tabTitleEditor().inlineTitleEditor() : nullptr;
  const auto* const button = editor != nullptr ? qobject_cast<const TabButton*>(editor->parentWidget()) : nullptr;
  return button != nullptr && button->window() == page.id();
}

}  // namespace

void addTabMenuReadout() {
  TestControl::addCommand("tab-menu", tabMenu);
  TestControl::addTabStateProvider("editing", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    return page != nullptr ? Json(isEditing(*page)) : Json();
  });
}

}  // namespace vorlix::ui
