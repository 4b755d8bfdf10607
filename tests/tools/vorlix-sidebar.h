#pragma once

// The commands of vorlix-sidebar, one file per group.

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "terminal/sidebar/ProjectActionsMenuModel.h"

// The project pictures' commands (glyph, project-menu, bubble-place, tile):
// the exit status, or none for a command of another group.
std::optional<int> runProjectCommand(const std::vector<std::string_view>& args);

// Menu entries as project-menu prints them: {"kind", "title", "role",
// "symbol", "items"}, and "tooltip" on entries that have one.
nlohmann::json menuEntriesJSON(const std::vector<vorlix::ProjectMenuEntry>& entries);

// The project rail's commands (rail, add-menu): the exit status, or none for
// a command of another group (vorlix-sidebar-rail.cpp).
std::optional<int> runRailCommand(const std::vector<std::string_view>& args);

// dialog KIND JSON: a project or workspace dialog of the sidebar as JSON, or
// "none": the exit status, or none for a command of another group.
std::optional<int> runDialogCommand(const std::vector<std::string_view>& args);

// The shared panel texts' commands (age, snippet-preview, section-header):
// the exit status, or none for a command of another group.
std::optional<int> runPanelCommand(const std::vector<std::string_view>& args);

// The tab list's commands (displayed, tab-title): the exit status, or none
// for a command of another group.
std::optional<int> runTabListCommand(const std::vector<std::string_view>& args);

// The tab row's commands (badges, spinner, stats, tab-row): the exit status,
// or none for a command of another group (vorlix-sidebar-tabrow.cpp).
std::optional<int> runTabRowCommand(const std::vector<std::string_view>& args);
// The tab moves' and bulk closes' commands (move-tab, close-menu): the
// exit status, or none for a command of another group.
std::optional<int> runCloseTabsCommand(const std::vector<std::string_view>& args);

// close-all JSON: closing every tab in scope of {"scoped", "tabs": [[true
// when the pane runs a process, per pane]]}: {"action", "confirm":
// {"message", "informative", "buttons"} or null, "onTab"}, and after a
// Cancel: "asked", "open" windows and the "undo" step's name
// (vorlix-sidebar-closeall.cpp).
nlohmann::json closeAll(std::string_view text);

// close-picker: the close-tabs picker, one command a line on standard
// input, one answer line each.
int closePicker();
// The project overflow list's commands (rank, overflow, uuid-drop): the exit
// status, or none for a command of another group.
std::optional<int> runOverflowCommand(const std::vector<std::string_view>& args);

// tab-drag: tab drags between the tab lists of frames of inert pages, one
// command a line on standard input, one answer line each.
int tabDrag();

// recent, collapse: the recent folders and the folded sections over the user
// defaults, one command a line on standard input, one answer line each
// (vorlix-sidebar-stores.cpp).
int recentFolders();
int sectionCollapse();
