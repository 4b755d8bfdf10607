#pragma once

// The sidebars that own a filter field, named by the raw values that focus
// requests carry. The left tab list and the agent chat list place no field:
// requests for them find none.

#include <optional>
#include <string_view>

namespace vorlix {

enum class SidebarFilterSurface { leftTabs, prompts, agentSessions, notes, chat };

std::string_view rawValue(SidebarFilterSurface surface);
// Exact: any other text names none.
std::optional<SidebarFilterSurface> sidebarFilterSurfaceFromRaw(std::string_view raw);

// Asks the field of the sidebar named under `sidebarFilterSurfaceKey` (a raw
// value) to take the keyboard; no sender.
inline constexpr std::string_view sidebarFilterFocusRequest = "vorlix.sidebar.filter.focus";
inline constexpr std::string_view sidebarFilterSurfaceKey = "surface";

}  // namespace vorlix
