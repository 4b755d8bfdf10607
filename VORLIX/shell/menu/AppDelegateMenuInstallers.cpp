// The main menu items built in code at launch, and the symbols of the
// items the delegate reaches. Symbols are names in the model only: no
// desktop here shows menu images.

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "shell/AppDelegate.h"
#include "shell/menu/MainMenuDefinition.h"
#include "shell/menu/SettingsWindow.h"

namespace vorlix {
namespace {

// Views of string literals, so the tables can be constexpr; delegateItem() copies the texts into
// strings the menu item owns.
struct InstalledItem {
  std::string_view title;
  std::string_view action;
  std::string_view symbol;
};

// The order here is the order in the menu.
constexpr InstalledItem settings_transfer_items[] = {
    {"Export VORLIX Settings…", "exportVORLIXSettings:", "square.and.arrow.up"},
    {"Import VORLIX Settings…", "importVORLIXSettings:", "square.and.arrow.down"},
    {"Export Tab Transcript as .cast…", "exportTabTranscriptAsCast:", "doc.text"},
    {"Share Session…", "shareFocusedSession:", "person.crop.circle.badge.plus"},
};

// Marks the installed item, so that a later run finds it by identifier, whatever its title, and
// adds no second one.
constexpr std::string_view cli_install_identifier = "vorlixCodeInstallItem";
constexpr InstalledItem cli_install_item = {"Install vorlix-code CLI…", "installVorlixCodeCLIAction:", "terminal"};

// Takes over the action showHelp:, which the help item already in the menu gives up for
// openHelpTab: in installHelpMenuItems().
constexpr InstalledItem help_docs_item = {"VORLIX Docs on the Web", "showHelp:", "globe"};

constexpr InstalledItem help_appended_items[] = {
    {"Show First-Run Tour", "showFirstRunTour:", "sparkles"},
    {"What's New in VORLIX…", "showWhatsNew:", "newspaper"},
    {"Show Logs in File Manager", "revealLogsInFinder:", "doc.text.magnifyingglass"},
    {"Report a Bug or Request a Feature…", "showFeedbackReporter:", "exclamationmark.bubble"},
};

// The target is the delegate itself, not the responder chain, so the action does not depend on
// what has the focus.
std::shared_ptr<MenuItem> delegateItem(const InstalledItem& item) {
  return MenuItem::make({.title = std::string(item.title),
                         .action = std::string(item.action),
                         .symbolName = std::string(item.symbol),
                         .target = MenuItemTarget::delegate});
}

// The submenu's identifier or the holder's title is enough. Null when nothing matches, and also
// when an item titled "Help" has no submenu.
Menu* helpMenu(Menu& root) {
  const auto holder = std::ranges::find_if(root.items, [](const std::shared_ptr<MenuItem>& item) {
    return (item->submenu && item->submenu->identifier == helpMenuIdentifier) || item->title == "Help";
  });
  return holder == root.items.end() ? nullptr : (*holder)->submenu.get();
}


}  // namespace

// Runs once at launch: a second run would add the items again.
void AppDelegate::installSettingsTransferMenuItems() {
  if (menuOpenConfig == nullptr) return;
  // The item may sit in whichever menu holds it; without the item, its menu or its position
  // nothing is added.
  Menu* const menu = mainMenu().root().menuContaining(*menuOpenConfig);
  if (menu == nullptr) return;
  const std::optional<std::size_t> index = menu->indexOf(*menuOpenConfig);
  if (!index) return;
  MenuItems added{MenuItem::makeSeparator()};
  std::ranges::transform(settings_transfer_items, std::back_inserter(added), delegateItem);
  // With the open-config item at index 2, the separator lands at 3 and the four items at 4 to 7;
  // what stood at 3 moves to 8.
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(*index + 1), added.begin(), added.end());
}

// After the settings item, wherever the menus hold it; without one, at the
// first separator of the first menu, else at its end.
void AppDelegate::installCLIMenuItem() {
  Menu& root = mainMenu().root();
  // Looks through the submenus directly below the root, not deeper, and gives the first match as
  // its menu and position, or a null menu. The root's own items are not matched.
  const auto findItem = [](Menu& menu, auto matches) -> std::pair<Menu*, std::size_t> {
    for (const std::shared_ptr<MenuItem>& holder : menu.items) {
      Menu* const submenu = holder->submenu.get();
      if (submenu == nullptr) continue;
      const auto found = std::ranges::find_if(submenu->items, [&](const auto& item) { return matches(*item); });
      if (found != submenu->items.end()) return {submenu, std::size_t(found - submenu->items.begin())};
    }
    return {nullptr, 0};
  };
  // An item installed earlier ends the run here, which makes this method repeatable, unlike
  // installSettingsTransferMenuItems().
  if (findItem(root, [](const MenuItem& item) { return item.identifier == cli_install_identifier; }).first) return;
  auto [menu, index] = findItem(root, [](const MenuItem& item) {
    return item.title == "Settings…" || item.title == "Preferences…";
  });
  if (menu != nullptr) {
    // Insertion puts the item before the index, so one step on places it right after the settings
    // item: found at 4, inserted at 5.
    ++index;
  } else {
    if (root.items.empty() || !root.items.front()->submenu) return;
    menu = root.items.front()->submenu.get();
    const auto separator = std::ranges::find_if(menu->items, [](const auto& item) { return item->separator; });
    // With a separator at 2 the item goes in at 2, just above it. Without one find_if gives end(),
    // so the index equals the item count and the insertion appends.
    index = std::size_t(separator - menu->items.begin());
  }
  std::shared_ptr<MenuItem> item = delegateItem(cli_install_item);
  item->identifier = std::string(cli_install_identifier);
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

// The catalog is shared state: tab and entry are chosen in it before the window is asked to show.
void AppDelegate::installVorlixCodeCLIAction() {
  SettingsCatalog::shared().selectedTab = "aiAgent";
  SettingsCatalog::shared().reveal("aiAgent.cli.install");
  SettingsWindowController::shared().showSettings(false);
  windows().activateApplication();
}

// Reuses the item that sends showHelp: as the local help item, or puts a new one at the top, then
// adds the web docs item after it and the remaining items at the end behind a separator.
void AppDelegate::installHelpMenuItems() {
  Menu* const help = helpMenu(mainMenu().root());
  if (help == nullptr) return;
  const auto has = [help](std::string_view action) {
    return std::ranges::find_if(help->items, [action](const auto& item) { return item->action == action; });
  };
  // The tour item stands for an earlier run. Without this check a second run would find the docs
  // item under showHelp: and turn it into another local help item.
  if (has("showFirstRunTour:") != help->items.end()) return;
  auto found = has("showHelp:");
  // insert() returns the position of the new, still blank item, so the lines below fill in either
  // case alike.
  if (found == help->items.end()) found = help->items.insert(help->items.begin(), MenuItem::make({}));
  MenuItem& local = **found;
  local.title = "VORLIX Help";
  local.action = "openHelpTab:";
  local.target = MenuItemTarget::responderChain;
  local.keyEquivalent = linuxShortcut(KeyboardShortcut{KeyEquivalent("?"), {.command = true}});
  local.symbolName = "questionmark.circle";
  // Insertion may invalidate `found`, so this is its last use; the appending below goes through
  // the menu.
  help->items.insert(std::next(found), delegateItem(help_docs_item));
  help->addSeparator();
  std::ranges::transform(help_appended_items, std::back_inserter(help->items), delegateItem);
}

// Outlets that are null are skipped, and a symbol already set is overwritten, so running this
// again changes nothing.
void AppDelegate::applyMenuSymbols() {
  struct OutletSymbol {
    AppMenuOutlet outlet;
    std::string_view symbol;
  };
  using O = AppMenuOutlets;
  // Pairs a pointer to an outlet member with its symbol. An outlet that should get a symbol here
  // needs a row; the loop below does the rest.
  static constexpr OutletSymbol menu_symbols[] = {

      {&O::menuAbout, "info.circle"},
      {&O::menuCheckForUpdates, "square.and.arrow.down"},
      {&O::menuOpenConfig, "gear"},
      {&O::menuReloadConfig, "arrow.trianglehead.2.clockwise.rotate.90"},
      {&O::menuSecureInput, "lock.display"},
      {&O::menuNewWindow, "macwindow.badge.plus"},
      {&O::menuNewTab, "macwindow"},
      {&O::menuSplitRight, "rectangle.righthalf.inset.filled"},
      {&O::menuSplitLeft, "rectangle.leadinghalf.inset.filled"},
      {&O::menuSplitUp, "rectangle.tophalf.inset.filled"},
      {&O::menuSplitDown, "rectangle.bottomhalf.inset.filled"},
      {&O::menuClose, "xmark"},
      {&O::menuPasteSelection, "doc.on.clipboard.fill"},
      {&O::menuIncreaseFontSize, "textformat.size.larger"},
      {&O::menuResetFontSize, "textformat.size"},
      {&O::menuDecreaseFontSize, "textformat.size.smaller"},
      {&O::menuCommandPalette, "filemenu.and.selection"},
      {&O::menuQuickTerminal, "apple.terminal"},
      {&O::menuChangeTabTitle, "pencil.line"},
      {&O::menuTerminalInspector, "scope"},
      {&O::menuReadonly, "eye.fill"},
      {&O::menuSetAsDefaultTerminal, "star.fill"},
      {&O::menuToggleFullScreen, "square.arrowtriangle.4.outward"},
      {&O::menuToggleVisibility, "eye"},
      {&O::menuZoomSplit, "arrow.up.left.and.arrow.down.right"},
      {&O::menuPreviousSplit, "chevron.backward.2"},
      {&O::menuNextSplit, "chevron.forward.2"},
      {&O::menuEqualizeSplits, "inset.filled.topleft.topright.bottomleft.bottomright.rectangle"},
      {&O::menuSelectSplitLeft, "arrow.left"},
      {&O::menuSelectSplitRight, "arrow.right"},
      {&O::menuSelectSplitAbove, "arrow.up"},
      {&O::menuSelectSplitBelow, "arrow.down"},
      {&O::menuMoveSplitDividerUp, "arrow.up.to.line"},
      {&O::menuMoveSplitDividerDown, "arrow.down.to.line"},
      {&O::menuMoveSplitDividerLeft, "arrow.left.to.line"},
      {&O::menuMoveSplitDividerRight, "arrow.right.to.line"},
      {&O::menuFloatOnTop, "square.filled.on.square"},
      {&O::menuFindParent, "text.page.badge.magnifyingglass"},
  };
  for (const OutletSymbol& entry : menu_symbols) {
    // The reference binds to the delegate's own outlet, so the shared item in the menu is the one
    // changed.
    if (const std::shared_ptr<MenuItem>& item = this->*entry.outlet) item->symbolName = std::string(entry.symbol);
  }
}

}  // namespace vorlix
