/*
 * Holds the fixed table that ties a core binding action to the outlet of the menu item showing its
 * shortcut. An outlet is a pointer to a member, which the caller applies to its own
 * AppMenuOutlets, as in `outlets.*binding.outlet`, so the table holds no items and needs no menu
 * to exist. Parameters are part of the action's text: "resize_split:up,10" is a key as a whole.
 */
#include "shell/menu/MenuShortcutBindings.h"

namespace vorlix {

// The reference is to a static table and stays good for the life of the program.
const std::array<MenuShortcutBinding, 51>& menuShortcutBindings() {
  using O = AppMenuOutlets;
  // The size is written out here, in the return type and in the header, and must change with the
  // rows. A row too many does not compile, but a row too few leaves an empty action with a null
  // outlet at the end. The table's test gives each row a letter, plain or with Shift, which is
  // enough for 52 rows.
  static constexpr std::array<MenuShortcutBinding, 51> bindings{{
      {"check_for_updates", &O::menuCheckForUpdates},
      {"open_config", &O::menuOpenConfig},
      {"reload_config", &O::menuReloadConfig},
      {"quit", &O::menuQuit},
      {"new_window", &O::menuNewWindow},
      {"new_tab", &O::menuNewTab},
      {"close_surface", &O::menuClose},
      {"close_tab", &O::menuCloseTab},
      {"close_window", &O::menuCloseWindow},
      {"close_all_windows", &O::menuCloseAllWindows},
      {"new_split:right", &O::menuSplitRight},
      {"new_split:left", &O::menuSplitLeft},
      {"new_split:down", &O::menuSplitDown},
      {"new_split:up", &O::menuSplitUp},
      {"undo", &O::menuUndo},
      {"redo", &O::menuRedo},
      {"copy_to_clipboard", &O::menuCopy},
      {"paste_from_clipboard", &O::menuPaste},
      {"paste_from_selection", &O::menuPasteSelection},
      {"select_all", &O::menuSelectAll},
      {"start_search", &O::menuFind},
      {"end_search", &O::menuHideFindBar},
      {"search_selection", &O::menuSelectionForFind},
      {"scroll_to_selection", &O::menuScrollToSelection},
      {"navigate_search:next", &O::menuFindNext},
      {"navigate_search:previous", &O::menuFindPrevious},
      {"toggle_split_zoom", &O::menuZoomSplit},
      {"goto_split:previous", &O::menuPreviousSplit},
      {"goto_split:next", &O::menuNextSplit},
      {"goto_split:up", &O::menuSelectSplitAbove},
      {"goto_split:down", &O::menuSelectSplitBelow},
      {"goto_split:left", &O::menuSelectSplitLeft},
      {"goto_split:right", &O::menuSelectSplitRight},
      {"resize_split:up,10", &O::menuMoveSplitDividerUp},
      {"resize_split:down,10", &O::menuMoveSplitDividerDown},
      {"resize_split:right,10", &O::menuMoveSplitDividerRight},
      {"resize_split:left,10", &O::menuMoveSplitDividerLeft},
      {"equalize_splits", &O::menuEqualizeSplits},
      {"reset_window_size", &O::menuReturnToDefaultSize},
      {"increase_font_size:1", &O::menuIncreaseFontSize},
      {"decrease_font_size:1", &O::menuDecreaseFontSize},
      {"reset_font_size", &O::menuResetFontSize},
      {"prompt_surface_title", &O::menuChangeTitle},
      {"prompt_tab_title", &O::menuChangeTabTitle},
      {"toggle_quick_terminal", &O::menuQuickTerminal},
      {"toggle_visibility", &O::menuToggleVisibility},
      {"toggle_window_float_on_top", &O::menuFloatOnTop},
      {"inspector:toggle", &O::menuTerminalInspector},
      {"toggle_command_palette", &O::menuCommandPalette},
      {"toggle_secure_input", &O::menuSecureInput},
      {"toggle_fullscreen", &O::menuToggleFullScreen},
  }};
  return bindings;
}

}  // namespace vorlix
