#pragma once

// The texts of the Queue panel and its rows that depend on what they show.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// A row's tooltip: the hint and the command, cut after 400 characters
// with an ellipsis.
std::string queueRowTooltip(std::string_view command);
// "Remove command 2 from queue".
std::string queueRowRemoveLabel(int inPaneIndex);
// "→ api", or "no focused pane".
std::string queueTargetText(bool hasFocusedPane, std::string_view targetLabel);
// "Queue stopped on error (exit -1)".
std::string queueAbortTitle(std::int64_t exitCode);
// "Dropped 1 remaining command.", "Dropped 3 remaining commands.".
std::string queueAbortDetail(std::int64_t droppedCount);
// A row editor's Return applies the edit; held with Shift or Alt it
// breaks the line.
constexpr bool returnCommitsQueueEdit(bool shift, bool alt) { return !shift && !alt; }

}  // namespace vorlix
