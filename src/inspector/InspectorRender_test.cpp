#include <gtest/gtest.h>

#include "inspector/Inspector.h"
#include "inspector/TestFrame.h"
#include "inspector/TestInspector.h"

namespace nimbrel::inspector {
namespace {

// A table the window began this frame.
const ImGuiTable* tableOf(const ImGuiWindow& window, const char* id) {
  const ImGuiTable* table = ImGui::TableFindByID(ImHashStr(id, 0, window.ID));
  return table != nullptr && table->LastFrameActive == ImGui::GetFrameCount() ? table : nullptr;
}

TEST(InspectorRender, ThePageListWindowShowsTheActiveScreensPages) {
  testing::InspectedTermio inspected(20, 3);
  testing::TestFrame frame;
  frame.frame([&] { inspected.inspector->render(inspected.terminal); });
  const ImGuiWindow* window = ImGui::FindWindowByName("PageList");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Active);
  for (const char* table : {"pagelist_summary", "scrollbar_info", "pagelist_regions", "tracked_pins"}) {
    EXPECT_NE(tableOf(*window, table), nullptr) << table;
  }
}

}  // namespace
}  // namespace nimbrel::inspector
