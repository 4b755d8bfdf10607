/*
 * Checks that each listed surface survives the trip through its raw string and back, and that near
 * misses name none.
 */
#include "terminal/sidebar/SidebarFilterSurface.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SidebarFilterSurface, RawValuesRoundTripAndNothingElseNamesASurface) {
  for (const SidebarFilterSurface surface :
       {SidebarFilterSurface::leftTabs, SidebarFilterSurface::prompts, SidebarFilterSurface::agentSessions,
        SidebarFilterSurface::notes, SidebarFilterSurface::chat}) {
    EXPECT_EQ(sidebarFilterSurfaceFromRaw(rawValue(surface)), surface);
  }
  EXPECT_EQ(rawValue(SidebarFilterSurface::agentSessions), "agent.sessions");
  // Matching is exact: a different case, a stray space, an enumerator's name or a shortened raw
  // value gives nullopt.
  for (const char* const unknown : {"", "Notes", " notes", "notes ", "leftTabs", "agent"}) {
    EXPECT_EQ(sidebarFilterSurfaceFromRaw(unknown), std::nullopt) << unknown;
  }
}

}  // namespace
}  // namespace vorlix
