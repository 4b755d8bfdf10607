/*
 * Converts between filter surfaces and their raw text through one table searched in both
 * directions, so the two conversions cannot disagree.
 */
#include "terminal/sidebar/SidebarFilterSurface.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorlix {
namespace {

// Each enumerator needs a row here, since rawValue dereferences its match without testing for the
// end. Raw values must stay distinct, because the reverse search stops at the first match.
constexpr std::array<std::pair<SidebarFilterSurface, std::string_view>, 5> filter_surface_raw_values{{
    {SidebarFilterSurface::leftTabs, "left.tabs"},
    {SidebarFilterSurface::prompts, "prompts"},
    {SidebarFilterSurface::agentSessions, "agent.sessions"},
    {SidebarFilterSurface::notes, "notes"},
    {SidebarFilterSurface::chat, "chat"},
}};

}  // namespace

std::string_view rawValue(SidebarFilterSurface surface) {
  return std::ranges::find(filter_surface_raw_values, surface,
                           &std::pair<SidebarFilterSurface, std::string_view>::first)
      ->second;
}

std::optional<SidebarFilterSurface> sidebarFilterSurfaceFromRaw(std::string_view raw) {
  const auto found =
      std::ranges::find(filter_surface_raw_values, raw, &std::pair<SidebarFilterSurface, std::string_view>::second);
  if (found == filter_surface_raw_values.end()) return std::nullopt;
  return found->first;
}

}  // namespace vorlix
