#include "inspector/Widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "inspector/TestFrame.h"

namespace nimbrel::inspector {
namespace {

using testing::TestFrame;

const std::string help_text =
    "A help text long enough to need several lines at the width a help marker's tooltip wraps at, which is "
    "thirty-five times the size of the font, so that the wrapping shows in the tooltip's width.";

// The marker is the window's first item, so its text starts at the window
// padding; the pointer rests on it.
class HelpMarker : public ::testing::Test {
 protected:
  HelpMarker() { frame.io().MousePos = {12.0F, 14.0F}; }

  // Whether the frame showed the tooltip. (Its text is not in the frame's
  // log: ending a window of its own stops logging.)
  bool tooltipShown() {
    frame.frame([] { widgets::helpMarker(help_text.c_str()); });
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    return tooltip != nullptr && tooltip->Active;
  }

  TestFrame frame;
};

TEST_F(HelpMarker, TooltipShowsOnceThePointerRestedForTheDelay) {
  int frames = 0;
  while (!tooltipShown() && frames < 60) ++frames;
  const float rested = float(frames) * frame.io().DeltaTime;
  EXPECT_GE(rested, widgets::tooltip_delay);
  EXPECT_LE(rested, widgets::tooltip_delay + 2 * frame.io().DeltaTime);
}

TEST_F(HelpMarker, LeavingTheMarkerStartsTheDelayAgain) {
  for (int i = 0; i < 20; ++i) tooltipShown();
  ASSERT_TRUE(tooltipShown());
  frame.io().MousePos = {500.0F, 500.0F};
  EXPECT_FALSE(tooltipShown());
  frame.io().MousePos = {12.0F, 14.0F};
  EXPECT_FALSE(tooltipShown());
  EXPECT_FALSE(tooltipShown());
}

TEST_F(HelpMarker, TooltipWrapsAtThirtyFiveTimesTheFontSize) {
  for (int i = 0; i < 20; ++i) tooltipShown();
  ASSERT_TRUE(tooltipShown());
  const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  const float wrap_width = 35.0F * ImGui::GetFontSize();
  EXPECT_LE(tooltip->ContentSize.x, wrap_width);
  EXPECT_GT(tooltip->ContentSize.x, wrap_width * 0.8F);
  // Several lines.
  EXPECT_GE(tooltip->ContentSize.y, 3.0F * ImGui::GetFontSize());
}

TEST(InfoTable, RowsHoldLabelMarkerAndValue) {
  TestFrame frame;
  const std::string log = frame.frame([] {
    if (!widgets::beginInfoTable("info")) return;
    widgets::infoRow("Pages", "help", "%d", 12);
    widgets::infoRow("Mode", "help", "%s", "pin");
    ImGui::EndTable();
  });
  EXPECT_EQ(log, "| Pages | (?) | 12 |\n| Mode | (?) | pin |");
}

}  // namespace
}  // namespace nimbrel::inspector
