#pragma once

// The items of the main menu that the application delegate reaches
// directly, connected by whoever builds the menu bar from the menu model;
// every one may stay empty, and code that uses one does nothing then.

#include "base/Menu.h"

namespace vorlix {

struct AppMenuOutlets {
  MenuItem* menuAbout = nullptr;
  Menu* menuServices = nullptr;
  MenuItem* menuCheckForUpdates = nullptr;
  MenuItem* menuOpenConfig = nullptr;
  MenuItem* menuReloadConfig = nullptr;
  MenuItem* menuSecureInput = nullptr;
  MenuItem* menuQuit = nullptr;
  MenuItem* menuNewWindow = nullptr;
  MenuItem* menuNewTab = nullptr;
  MenuItem* menuSplitRight = nullptr;
  MenuItem* menuSplitLeft = nullptr;
  MenuItem* menuSplitDown = nullptr;
  MenuItem* menuSplitUp = nullptr;
  MenuItem* menuClose = nullptr;
  MenuItem* menuCloseTab = nullptr;
  MenuItem* menuCloseWindow = nullptr;
  MenuItem* menuCloseAllWindows = nullptr;
  MenuItem* menuUndo = nullptr;
  MenuItem* menuRedo = nullptr;
  MenuItem* menuCopy = nullptr;
  MenuItem* menuPaste = nullptr;
  MenuItem* menuPasteSelection = nullptr;
  MenuItem* menuSelectAll = nullptr;
  MenuItem* menuFindParent = nullptr;
  MenuItem* menuFind = nullptr;
  MenuItem* menuSelectionForFind = nullptr;
  MenuItem* menuScrollToSelection = nullptr;
  MenuItem* menuFindNext = nullptr;
  MenuItem* menuFindPrevious = nullptr;
  MenuItem* menuHideFindBar = nullptr;
  MenuItem* menuToggleVisibility = nullptr;
  MenuItem* menuToggleFullScreen = nullptr;
  MenuItem* menuBringAllToFront = nullptr;
  MenuItem* menuZoomSplit = nullptr;
  MenuItem* menuPreviousSplit = nullptr;
  MenuItem* menuNextSplit = nullptr;
  MenuItem* menuSelectSplitAbove = nullptr;
  MenuItem* menuSelectSplitBelow = nullptr;
  MenuItem* menuSelectSplitLeft = nullptr;
  MenuItem* menuSelectSplitRight = nullptr;
  MenuItem* menuReturnToDefaultSize = nullptr;
  MenuItem* menuFloatOnTop = nullptr;
  MenuItem* menuUseAsDefault = nullptr;
  MenuItem* menuSetAsDefaultTerminal = nullptr;
  MenuItem* menuIncreaseFontSize = nullptr;
  MenuItem* menuDecreaseFontSize = nullptr;
  MenuItem* menuResetFontSize = nullptr;
  MenuItem* menuChangeTitle = nullptr;
  MenuItem* menuChangeTabTitle = nullptr;
  MenuItem* menuReadonly = nullptr;
  MenuItem* menuQuickTerminal = nullptr;
  MenuItem* menuTerminalInspector = nullptr;
  MenuItem* menuCommandPalette = nullptr;
  MenuItem* menuEqualizeSplits = nullptr;
  MenuItem* menuMoveSplitDividerUp = nullptr;
  MenuItem* menuMoveSplitDividerDown = nullptr;
  MenuItem* menuMoveSplitDividerLeft = nullptr;
  MenuItem* menuMoveSplitDividerRight = nullptr;
};

}  // namespace vorlix
