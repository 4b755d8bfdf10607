#pragma once

// The quick switcher's list: every pane of every terminal window, every
// project, the entries of the pane's folder, the recent commands and the
// shell history, in that order, and what choosing each does. Pure: the
// caller gathers what the groups are made of and says how each action is
// carried out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/UUID.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/windows/TerminalProject.h"
#include "terminal/windows/TerminalTabColor.h"

namespace vorlix {

struct QuickSwitcherPane {
  // The pane object's address: its identity in command identifiers and
  // sort keys.
  std::uintptr_t identity = 0;
  std::string title = {};
  std::optional<std::string> workingDirectory = {};
};

struct QuickSwitcherWindow {
  std::optional<std::string> titleOverride = {};
  std::string title = {};
  TerminalTabColor tabColor = TerminalTabColor::none;
  // In tree order.
  std::vector<QuickSwitcherPane> panes = {};
};

struct QuickSwitcherFolderEntry {
  std::string path = {};
  bool isFolder = false;
};

struct QuickSwitcherSources {
  std::vector<QuickSwitcherWindow> windows = {};
  std::vector<TerminalProject> projects = {};
  std::vector<QuickSwitcherFolderEntry> folderEntries = {};
  // Newest first.
  std::vector<std::string> recent = {};
  std::vector<std::string> history = {};
  // Paths under it show with "~" in its place.
  std::string home = {};
};

// How the chosen entries are carried out; "here" is the pane the switcher
// opened over.
struct QuickSwitcherActions {
  std::function<void(std::uintptr_t pane)> presentPane;
  std::function<void(const UUID& project)> openProject;
  std::function<void(const std::string& folder)> changeDirectory;
  std::function<void(const std::string& folder)> openFolderInNewSplit;
  std::function<void(const std::string& command)> runHere;
  std::function<void(const std::string& command)> runInNewSplit;
};

struct QuickSwitcherLimits {
  static constexpr std::size_t folderEntries = 75;
  static constexpr std::size_t recent = 15;
  static constexpr std::size_t history = 75;
};

// The pane's identity as a sort key: panes of equal titles sort by it.
AnySortKey paneSortKey(std::uintptr_t identity);
// The window's title override, else the pane's title, else the window's,
// else "Untitled".
std::string shownPaneTitle(const QuickSwitcherWindow& window, const QuickSwitcherPane& pane);

// `path` with a leading `home` written as "~"; a plain text-prefix test.
std::string abbreviatedPath(std::string_view path, std::string_view home);

// The folder's entries that are not hidden, in the order the listing gives
// them, at most `limit`; none when it cannot be listed. An entry whose kind
// cannot be read counts as a file.
std::vector<QuickSwitcherFolderEntry> visibleFolderEntries(const std::string& folder,
                                                           std::size_t limit = QuickSwitcherLimits::folderEntries);

std::vector<CommandOption> quickSwitcherPaneOptions(const QuickSwitcherSources& sources,
                                                    const QuickSwitcherActions& actions);
std::vector<CommandOption> quickSwitcherProjectOptions(const QuickSwitcherSources& sources,
                                                       const QuickSwitcherActions& actions);
std::vector<CommandOption> quickSwitcherFolderOptions(const QuickSwitcherSources& sources,
                                                      const QuickSwitcherActions& actions);
// The first 15 recent commands.
std::vector<CommandOption> quickSwitcherRecentOptions(const QuickSwitcherSources& sources,
                                                      const QuickSwitcherActions& actions);
// The first 75 history commands less those among the first 15 recent ones.
std::vector<CommandOption> quickSwitcherHistoryOptions(const QuickSwitcherSources& sources,
                                                       const QuickSwitcherActions& actions);
// The five groups in order.
std::vector<CommandOption> quickSwitcherOptions(const QuickSwitcherSources& sources,
                                                const QuickSwitcherActions& actions);

}  // namespace vorlix
