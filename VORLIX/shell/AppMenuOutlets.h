#pragma once

// The items of the main menu that the application delegate reaches
// directly, connected by whoever builds the menu bar from the menu model;
// every one may stay empty, and code that uses one does nothing then.

#include <memory>

#include "base/Menu.h"

namespace vorlix {

struct AppMenuOutlets {
  std::shared_ptr<MenuItem> menuAbout;
  std::shared_ptr<Menu> menuServices;
  std::shared_ptr<MenuItem> menuCheckForUpdates;
  std::shared_ptr<MenuItem> menuOpenConfig;
  std::shared_ptr<MenuItem> menuReloadConfig;
  std::shared_ptr<MenuItem> menuSecureInput;
  std::shared_ptr<MenuItem> menuQuit;
  std::shared_ptr<MenuItem> menuNewWindow;
  std::shared_ptr<MenuItem> menuNewTab;
  std::shared_ptr<MenuItem> menuSplitRight;
  std::shared_ptr<MenuItem> menuSplitLeft;
  std::shared_ptr<MenuItem> menuSplitDown;
  std::shared_ptr<MenuItem> menuSplitUp;
  std::shared_ptr<MenuItem> menuClose;
  std::shared_ptr<MenuItem> menuCloseTab;
  std::shared_ptr<MenuItem> menuCloseWindow;
  std::shared_ptr<MenuItem> menuCloseAllWindows;
  std::shared_ptr<MenuItem> menuUndo;
  std::shared_ptr<MenuItem> menuRedo;
  std::shared_ptr<MenuItem> menuCopy;
  std::shared_ptr<MenuItem> menuPaste;
  std::shared_ptr<MenuItem> menuPasteSelection;
  std::shared_ptr<MenuItem> menuSelectAll;
  std::shared_ptr<MenuItem> menuFindParent;
  std::shared_ptr<MenuItem> menuFind;
  std::shared_ptr<MenuItem> menuSelectionForFind;
  std::shared_ptr<MenuItem> menuScrollToSelection;
  std::shared_ptr<MenuItem> menuFindNext;
  std::shared_ptr<MenuItem> menuFindPrevious;
  std::shared_ptr<MenuItem> menuHideFindBar;
  std::shared_ptr<MenuItem> menuToggleVisibility;
  std::shared_ptr<MenuItem> menuToggleFullScreen;
  std::shared_ptr<MenuItem> menuBringAllToFront;
  std::shared_ptr<MenuItem> menuZoomSplit;
  std::shared_ptr<MenuItem> menuPreviousSplit;
  std::shared_ptr<MenuItem> menuNextSplit;
  std::shared_ptr<MenuItem> menuSelectSplitAbove;
  std::shared_ptr<MenuItem> menuSelectSplitBelow;
  std::shared_ptr<MenuItem> menuSelectSplitLeft;
  std::shared_ptr<MenuItem> menuSelectSplitRight;
  std::shared_ptr<MenuItem> menuReturnToDefaultSize;
  std::shared_ptr<MenuItem> menuFloatOnTop;
  std::shared_ptr<MenuItem> menuUseAsDefault;
  std::shared_ptr<MenuItem> menuSetAsDefaultTerminal;
  std::shared_ptr<MenuItem> menuIncreaseFontSize;
  std::shared_ptr<MenuItem> menuDecreaseFontSize;
  std::shared_ptr<MenuItem> menuResetFontSize;
  std::shared_ptr<MenuItem> menuChangeTitle;
  std::shared_ptr<MenuItem> menuChangeTabTitle;
  std::shared_ptr<MenuItem> menuReadonly;
  std::shared_ptr<MenuItem> menuQuickTerminal;
  std::shared_ptr<MenuItem> menuTerminalInspector;
  std::shared_ptr<MenuItem> menuCommandPalette;
  std::shared_ptr<MenuItem> menuEqualizeSplits;
  std::shared_ptr<MenuItem> menuMoveSplitDividerUp;
  std::shared_ptr<MenuItem> menuMoveSplitDividerDown;
  std::shared_ptr<MenuItem> menuMoveSplitDividerLeft;
  std::shared_ptr<MenuItem> menuMoveSplitDividerRight;
};

// One of the outlets, for tables of them.
using AppMenuOutlet = std::shared_ptr<MenuItem> AppMenuOutlets::*;

}  // namespace vorlix
