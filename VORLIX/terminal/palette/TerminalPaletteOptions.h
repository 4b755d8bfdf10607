#pragma once

// The terminal command palette's list, taken once each time it opens: a
// Focus command per pane of every window, the configuration's palette
// entries, every command of the main menu, the settings that take a typed
// argument, the pane tools, the current project's run actions, file
// attachment and the GitHub token sign-in, sorted by title. Pure: the
// caller gathers what the families are made of and says how each action
// is carried out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Menu.h"
#include "bridge/ConfigTypes.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/palette/QuickSwitcherOptions.h"
#include "terminal/windows/RunAction.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

// A setting the palette can change, with what it holds now; the palette
// lists it only while the setting is available.
template <typename Value>
struct PaletteSetting {
  bool available = false;
  std::optional<Value> stored = {};
};

struct TerminalPaletteSources {
  // The standard terminal windows in window order, their panes in tree
  // order.
  std::vector<QuickSwitcherWindow> windows = {};
  // Paths under it show with "~" in its place.
  std::string home = {};
  // In configuration order.
  std::vector<Command> entries = {};
  // The glyphs of the shortcut bound to an entry's action; none unbound.
  std::function<std::optional<std::vector<std::string>>(std::string_view action)> entrySymbols = {};
  // Null when the application has none.
  const Menu* mainMenu = nullptr;
  std::optional<TerminalProject> project = {};
  // The current project's, in order.
  std::vector<RunAction> runActions = {};
  PaletteSetting<double> defaultFontSize = {};
  PaletteSetting<std::string> theme = {};
  // None when the pane's window has no terminal controller or no override.
  std::optional<std::string> titleOverride = {};
};

// How the chosen commands are carried out; "the pane" is the one the
// palette opened over.
struct TerminalPaletteActions {
  // Performs a binding action text on the pane.
  std::function<void(const std::string& action)> performAction;
  std::function<void(const std::string& action)> runActionInNewSplit;
  std::function<void(std::uintptr_t pane)> focusPane;
  // None or empty: the split opens and nothing is typed into it.
  std::function<void(const std::optional<std::string>& folder)> openFolderInNewSplit;
  // Performs the item on the next turn of the main queue.
  std::function<void(const std::shared_ptr<MenuItem>& item)> performMenuItem;
  std::function<void(const std::string& command, bool sendReturn)> runCommand;
  std::function<void(std::optional<double> size)> setDefaultFontSize;
  std::function<void(std::optional<std::string> title)> setTabTitle;
  std::function<void(std::optional<std::string> theme)> setTheme;
  std::function<void()> renameTabWithAI;
  std::function<void()> toggleProvenanceOverlay;
  std::function<void()> attachFile;
  std::function<void()> signInGitHubWithToken;
};

namespace TerminalPaletteOptions {

// Action names whose entries are never listed, and the action prefixes of
// entries that get no "run in new split" alternate.
bool isExcludedEntry(std::string_view actionKey);
bool offersNewSplit(std::string_view action);

std::vector<CommandOption> paneFocusOptions(const TerminalPaletteSources& sources,
                                            const TerminalPaletteActions& actions);
std::vector<CommandOption> bindingActionOptions(const TerminalPaletteSources& sources,
                                                const TerminalPaletteActions& actions);
// The menu's commands and those of its submenus at any depth; `path` holds
// the titles that lead to it.
std::vector<CommandOption> menuOptions(const Menu& menu, const std::vector<std::string>& path,
                                       const TerminalPaletteActions& actions);
std::vector<CommandOption> settingOptions(const TerminalPaletteSources& sources,
                                          const TerminalPaletteActions& actions);
std::vector<CommandOption> paneToolOptions(const TerminalPaletteActions& actions);
std::vector<CommandOption> runActionOptions(const TerminalPaletteSources& sources,
                                            const TerminalPaletteActions& actions);
std::vector<CommandOption> attachOptions(const TerminalPaletteActions& actions);

// The label and icon of a project kind; none reads as generic.
struct KindLook {
  std::string_view label;
  std::string_view icon;
};
KindLook kindLook(std::optional<ProjectKind> kind);

// Titles compared case-insensitively in the user's locale with every ":"
// read as a tab; equal titles by their sort keys when both have one.
bool optionPrecedes(const CommandOption& a, const CommandOption& b);

// Every family in order, stably sorted by `optionPrecedes`.
std::vector<CommandOption> buildSnapshot(const TerminalPaletteSources& sources, const TerminalPaletteActions& actions);

}  // namespace TerminalPaletteOptions
}  // namespace vorlix
