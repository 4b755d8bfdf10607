#pragma once

// The commands of vorlix-sidebar, one file per group.

#include <optional>
#include <string_view>
#include <vector>

// The project pictures' commands (glyph, project-menu, bubble-place, tile):
// the exit status, or none for a command of another group.
std::optional<int> runProjectCommand(const std::vector<std::string_view>& args);

// The shared panel texts' commands (age, snippet-preview, section-header):
// the exit status, or none for a command of another group.
std::optional<int> runPanelCommand(const std::vector<std::string_view>& args);

// The tab list's commands (displayed, tab-title): the exit status, or none
// for a command of another group.
std::optional<int> runTabListCommand(const std::vector<std::string_view>& args);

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
