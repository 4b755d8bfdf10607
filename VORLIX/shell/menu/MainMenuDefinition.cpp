/*
 * Builds the main menu from constant tables, one per menu, whose rows can name a title, the action
 * it sends and the outlet that receives the finished item. The builder walks a table in order,
 * makes a separator or an item for each row, and calls itself for rows with a submenu, so the
 * tables' nesting becomes the menus' nesting. The same walk fills the caller's outlets. Actions
 * are only text here; a responder has to answer the identical string for an item to do anything.
 */
#include "shell/menu/MainMenuDefinition.h"

#include <span>

namespace vorlix {
namespace {

// An entry without a title is a separator.
struct Entry {
  // Many rows give title, action and outlet by position; swapping the first two fields would still
  // compile and send titles as actions.
  std::string_view title = {};
  std::string_view action = {};
  // A pointer to a member of AppMenuOutlets, so a constant row can name the slot before an outlets
  // object exists. Null means no outlet gets the item, as for "Preferences…".
  AppMenuOutlet outlet = nullptr;
  // Views a table defined earlier, such as find_menu for Edit; a submenu's table has to precede
  // the one that names it.
  std::span<const Entry> submenu = {};
  std::string_view submenuIdentifier = {};
  // A fixed shortcut, for items no core binding gives one, written for a
  // Command-key platform and shown as its Linux key.
  std::string_view key = {};
  KeyModifiers keyModifiers = {};
  // Not shown; its shortcut still works.
  bool hidden = false;
};

using O = AppMenuOutlets;
constexpr Entry separator{};

constexpr Entry file_menu[] = {
    {"New Window", "newWindow:", &O::menuNewWindow},
    {"New Tab", "newTab:", &O::menuNewTab},
    separator,
    {"Split Right", "splitRight:", &O::menuSplitRight},
    {"Split Left", "splitLeft:", &O::menuSplitLeft},
    {"Split Down", "splitDown:", &O::menuSplitDown},
    {"Split Up", "splitUp:", &O::menuSplitUp},
    separator,
    {"Restore Previous Session", "restorePreviousSession:"},
    separator,
    {"Open Config", "openConfig:", &O::menuOpenConfig},
    {"Reload Config", "reloadConfig:", &O::menuReloadConfig},
    separator,
    {"Close", "close:", &O::menuClose},
    {"Close Tab", "closeTab:", &O::menuCloseTab},
    {"Close Window", "closeWindow:", &O::menuCloseWindow},
    {"Close All Windows", "closeAllWindows:", &O::menuCloseAllWindows},
    separator,
    {"Quit VORLIX", "terminate:", &O::menuQuit},
};

constexpr Entry find_menu[] = {
    {"Find…", "find:", &O::menuFind},
    {"Find Next", "findNext:", &O::menuFindNext},
    {"Find Previous", "findPrevious:", &O::menuFindPrevious},
    {"Hide Find Bar", "findHide:", &O::menuHideFindBar},
    separator,
    {"Use Selection for Find", "selectionForFind:", &O::menuSelectionForFind},
    {"Jump to Selection", "scrollToSelection:", &O::menuScrollToSelection},
};

// Find names its fields because it skips the action: it has an outlet and a submenu, and the
// submenu's rows send the actions.
constexpr Entry edit_menu[] = {
    {"Undo", "undo:", &O::menuUndo},
    {"Redo", "redo:", &O::menuRedo},
    separator,
    {"Copy", "copy:", &O::menuCopy},
    {"Paste", "paste:", &O::menuPaste},
    {"Paste Selection", "pasteSelection:", &O::menuPasteSelection},
    {"Select All", "selectAll:", &O::menuSelectAll},
    separator,
    {.title = "Find", .outlet = &O::menuFindParent, .submenu = find_menu},
    separator,
    {"Secure Keyboard Entry", "toggleSecureInput:", &O::menuSecureInput},
    separator,
    {"Preferences…", "showSettings:"},
    {"Set as Default Terminal", "setAsDefaultTerminal:", &O::menuSetAsDefaultTerminal},
};

// Quick Switcher… is the one row in these tables that brings its own key, "o" with shift and
// command, which goes through linuxShortcut when the item is built.
constexpr Entry view_menu[] = {
    {"Reset Font Size", "resetFontSize:", &O::menuResetFontSize},
    {"Increase Font Size", "increaseFontSize:", &O::menuIncreaseFontSize},
    {"Decrease Font Size", "decreaseFontSize:", &O::menuDecreaseFontSize},
    separator,
    {"Command Palette", "toggleCommandPalette:", &O::menuCommandPalette},
    {.title = "Quick Switcher…",
     .action = "toggleQuickSwitcher:",
     .key = "o",
     .keyModifiers = {.shift = true, .command = true}},
    {"Change Terminal Title…", "changeTitle:", &O::menuChangeTitle},
    {"Change Tab Title…", "changeTabTitle:", &O::menuChangeTabTitle},
    {"Read-only", "toggleReadonly:", &O::menuReadonly},
    separator,
    {"Quick Terminal", "toggleQuickTerminal:", &O::menuQuickTerminal},
    {"Terminal Inspector", "toggleTerminalInspector:", &O::menuTerminalInspector},
    {"Enter Full Screen", "toggleNimbrelFullScreen:", &O::menuToggleFullScreen},
};

constexpr Entry select_split_menu[] = {
    {"Above", "splitMoveFocusAbove:", &O::menuSelectSplitAbove},
    {"Below", "splitMoveFocusBelow:", &O::menuSelectSplitBelow},
    {"Left", "splitMoveFocusLeft:", &O::menuSelectSplitLeft},
    {"Right", "splitMoveFocusRight:", &O::menuSelectSplitRight},
};

constexpr Entry resize_split_menu[] = {
    {"Move Divider Up", "moveSplitDividerUp:", &O::menuMoveSplitDividerUp},
    {"Move Divider Down", "moveSplitDividerDown:", &O::menuMoveSplitDividerDown},
    {"Move Divider Left", "moveSplitDividerLeft:", &O::menuMoveSplitDividerLeft},
    {"Move Divider Right", "moveSplitDividerRight:", &O::menuMoveSplitDividerRight},
};

constexpr Entry window_menu[] = {
    {"Hide Windows", "toggleVisibility:", &O::menuToggleVisibility},
    {"Float on Top", "floatOnTop:", &O::menuFloatOnTop},
    {"Use as Default", "useAsDefault:", &O::menuUseAsDefault},
    {"Return to Default Size", "returnToDefaultSize:", &O::menuReturnToDefaultSize},
    separator,
    {"Zoom Split", "splitZoom:", &O::menuZoomSplit},
    {"Select Previous Split", "splitMoveFocusPrevious:", &O::menuPreviousSplit},
    {"Select Next Split", "splitMoveFocusNext:", &O::menuNextSplit},
    {.title = "Select Split", .submenu = select_split_menu},
    {.title = "Resize Split", .submenu = resize_split_menu},
    {"Equalize Splits", "equalizeSplits:", &O::menuEqualizeSplits},
    separator,
    {"Bring All to Front", "bringAllToFront:", &O::menuBringAllToFront},
};

constexpr Entry help_menu[] = {
    {"VORLIX Help", "showHelp:"},
    separator,
    {"Check for Updates…", "checkForUpdates:", &O::menuCheckForUpdates},
    {"About VORLIX", "showAbout:", &O::menuAbout},
};

// The top level, whose rows have no action and only open a menu. Help alone carries an identifier,
// so its menu can be recognised without relying on its title.
constexpr Entry main_menu[] = {
    {.title = "File", .submenu = file_menu},
    {.title = "Edit", .submenu = edit_menu},
    {.title = "View", .submenu = view_menu},
    {.title = "Window", .submenu = window_menu},
    {.title = "Help", .submenu = help_menu, .submenuIdentifier = helpMenuIdentifier},
};

// Items stand in the order of the rows. For Edit, the row "Find" leads to a nested call with
// find_menu, and the menu it returns is attached before the next Edit row is read.
std::shared_ptr<Menu> makeMenu(std::string_view title, std::span<const Entry> entries, AppMenuOutlets& outlets) {
  auto menu = std::make_shared<Menu>(Menu{.title = std::string(title)});
  for (const Entry& entry : entries) {
    // The title decides alone: an untitled row's other fields are not looked at.
    if (entry.title.empty()) {
      menu->addSeparator();
      continue;
    }
    std::shared_ptr<MenuItem> item = MenuItem::make({.title = std::string(entry.title)});
    if (!entry.action.empty()) item->action = std::string(entry.action);
    item->hidden = entry.hidden;
    if (!entry.key.empty()) {
      item->keyEquivalent = linuxShortcut(KeyboardShortcut{KeyEquivalent(std::string(entry.key)), entry.keyModifiers});
    }
    if (!entry.submenu.empty()) {
      item->submenu = makeMenu(entry.title, entry.submenu, outlets);
      // Set on the submenu, not on the item; on a row without a submenu it would have no effect.
      if (!entry.submenuIdentifier.empty()) item->submenu->identifier = std::string(entry.submenuIdentifier);
    }
    // Has to come before the push below, which moves from the pointer and leaves it null.
    if (entry.outlet != nullptr) outlets.*entry.outlet = item;
    menu->items.push_back(std::move(item));
  }
  return menu;
}

}  // namespace

// The root's own title is empty; a path of titles starts at its rows, as in "Edit", "Find", "Find
// Next".
std::shared_ptr<Menu> makeMainMenu(AppMenuOutlets& outlets) { return makeMenu("", main_menu, outlets); }

}  // namespace vorlix
