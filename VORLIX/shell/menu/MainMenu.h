#pragma once

// The application's main menu: its model, made once from the main menu
// definition and completed by the installers at launch, and what each
// window's menu bar asks of it. The application delegate owns it. Main
// thread.
//
//   bar.rebuild(mainMenu.root());                      // and on every `changed`
//   menu.aboutToShow → mainMenu.willShow(menu);        // then read the items again
//   action.triggered → mainMenu.trigger(item);

#include <string>
#include <string_view>
#include <vector>

#include "base/KeyModifiers.h"
#include "base/Menu.h"
#include "base/Signal.h"

namespace vorlix {

class MainMenu {
 public:
  MainMenu() = default;
  virtual ~MainMenu() = default;
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // The menu bar's menus are the root's items' submenus.
  virtual Menu& root() = 0;

  // Before `menu` shows: its update hook, then each of its items' validation
  // (enabled, and for some the title and check mark).
  virtual void willShow(Menu& menu) = 0;
  // Validates `item` and, when it is enabled, performs its action as a click
  // does; false when it is disabled or nobody answers its action.
  virtual bool trigger(MenuItem& item) = 0;
  // Brings `item`'s enabled state (and title and check mark) up to date,
  // and gives it.
  virtual bool validate(MenuItem& item) { return item.enabled && !item.separator; }

  // Triggers the item, hidden ones included, whose key equivalent is
  // `characters` with `modifiers` (an upper-case letter stands for itself
  // with shift); false when none is, or it did not perform.
  bool performKeyEquivalent(std::string_view characters, const KeyModifiers& modifiers);

  // The item reached through these titles from the root ("File", "New
  // Tab"); null when there is none.
  MenuItem* itemAt(const std::vector<std::string>& titles);

  // Items were added, removed or changed outside a menu's showing (titles,
  // key equivalents, hidden flags, check marks): the bars show the model
  // again.
  Signal<> changed;
};

}  // namespace vorlix
