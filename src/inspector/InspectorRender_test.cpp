/*
 * Draws the whole inspector in headless frames over a surface without threads, then checks the
 * text lines, Dear ImGui's internal window and tab state, and the inspector's own fields. Helpers
 * work out where a tab, a table button or a close button lies from the layout of an earlier frame
 * and click there, so a frame must have been drawn before a position is computed. The last two
 * tests call setOverlay and detachableHeader on their own, without an inspector.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <mutex>
#include <string>
#include <vector>

#include "inspector/Inspector.h"
#include "inspector/InspectorWindows.h"
#include "inspector/TestFrame.h"
#include "surface/TestSurface.h"

namespace nimbrel::inspector {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using terminal::ScreenKey;
using testing::TestFrame;

// A surface without threads and its inspector, drawn in headless frames.
class InspectorRender : public ::testing::Test {
 protected:
  // The callable draws one frame's windows; render takes the terminal lock itself, so the test
  // must not hold it while a frame is drawn.
  auto draw() {
    return [this] { inspector->render(*bare.surface); };
  }
  std::vector<std::string> frame() { return TestFrame::lines(view.frame(draw())); }
  // The lines of the frame that took the release.
  std::vector<std::string> click(ImVec2 at) {
    // A click may span several frames, and each overwrites the text, which leaves the last one's.
    std::string last;
    view.click(at, [&] { last = view.frame(draw()); });
    return TestFrame::lines(last);
  }

  ImGuiTabBar* tabBar() {
    const ImGuiWindow* host = ImGui::FindWindowByName("Main Dockspace");
    // Rebuilds the ID that BeginTabBar("windows") gets inside the host window, whose own ID is the
    // seed. Before the first frame there is no host, and the result is null.
    return host == nullptr ? nullptr : ImGui::GetCurrentContext()->TabBars.GetByKey(ImHashStr("windows", 0, host->ID));
  }

  // Shows the tab named `name`, as a click on it does, once the tabs were
  // laid out.
  std::vector<std::string> selectTab(const char* name) {
    frame();
    ImGuiTabBar& bar = *tabBar();
    for (const ImGuiTabItem& tab : bar.Tabs) {
      if (std::string(bar.GetTabName(&tab)) != name) continue;
      // A tab's Offset counts from the left edge of the bar, so half the tab's width is added to
      // reach its middle.
      click({bar.BarRect.Min.x + tab.Offset + tab.Width / 2, bar.BarRect.GetCenter().y});
      // The tab bar applies a clicked selection at its next layout, so the new tab's contents
      // appear one frame after the click.
      return frame();
    }
    // This does not end the test; the empty result then makes the caller's expectations on lines
    // fail too.
    ADD_FAILURE() << "no tab " << name;
    return {};
  }

  // The middle of the "View" button in the screens table's row of `key`,
  // once the table's columns were fitted.
  ImVec2 viewButton(ScreenKey key) {
    frame();
    const ImGuiTable& table = *ImGui::TableFindByID(ImHashStr("screens", 0, view.child("Terminal")->ID));
    // A row is as high as the button it holds plus the cell padding above and below.
    const float row = ImGui::GetFrameHeight() + 2 * table.CellPaddingY;
    // Counted up from the table's bottom, where alternate is the last row and primary the one
    // before it. With rows 20 pixels high, the middles lie 10 and 30 pixels above the bottom.
    const float rows_from_bottom = key == ScreenKey::primary ? 1.5F : 0.5F;
    // The button is in the third column, and 5 pixels in from the column's left edge lands on it.
    return {table.Columns[2].WorkMinX + 5, table.OuterRect.Max.y - row * rows_from_bottom};
  }

  // Clicks the close button in the title bar of `window`.
  void closeWindow(const char* window) {
    const ImRect title = ImGui::FindWindowByName(window)->TitleBarRect();
    // The close button is one font size wide and sits a frame padding in from the right edge: with
    // a padding of 4 and a font size of 13 its middle is 10.5 pixels from that edge.
    click({title.Max.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() / 2, title.GetCenter().y});
  }

  // Runs `change` on the inspector's state under the terminal lock.
  template <class Change>
  void change(Change&& change) {
    // This is the mutex the inspector was created with; locked() aborts the program on any other.
    // It is released on return, before the next frame needs it.
    const std::unique_lock<std::mutex> held(bare.surface->renderer_state_mutex);
    change(inspector->locked(held));
  }

  static bool drawn(const char* window) {
    const ImGuiWindow* found = ImGui::FindWindowByName(window);
    // Dear ImGui keeps a window's record after it stops being drawn, so finding it is not enough;
    // Active tells whether it is still being submitted.
    return found != nullptr && found->Active;
  }

  // Declared before the inspector, and so destroyed after it, because the inspector refers to this
  // surface's mutex.
  surface::TestSurface bare{80, 24};
  InspectorPtr inspector = *Inspector::create(heapAllocator(), bare.surface->renderer_state_mutex);
  // The inspector's windows are the frame's only ones.
  TestFrame view{TestFrame::Host::none};
};

TEST_F(InspectorRender, TheFirstFrameShowsTheFiveTabsWithTerminalSelected) {
  const std::vector<std::string> lines = frame();
  ImGuiTabBar* bar = tabBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> names;
  for (const ImGuiTabItem& tab : bar->Tabs) names.emplace_back(bar->GetTabName(&tab));
  EXPECT_THAT(names, ElementsAre("Terminal", "Surface", "Keyboard", "Terminal IO", "Renderer"));
  // Only the Terminal tab's contents were drawn, and they have the focus.
  ASSERT_NE(view.child("Terminal"), nullptr);
  EXPECT_TRUE(view.child("Terminal")->Active);
  // The focus comes from the end of the first render, which focuses the Terminal tab's child
  // window.
  EXPECT_EQ(ImGui::GetCurrentContext()->NavWindow, view.child("Terminal"));
  // A tab that is not selected returns before its child window begins, so the window does not
  // exist yet.
  EXPECT_EQ(view.child("Surface"), nullptr);
  EXPECT_THAT(lines, Contains("| primary | active | [ View ] |"));

  // Terminal is asked to be selected in the first frame alone; the second shows that the selection
  // then holds by itself.
  frame();
  EXPECT_EQ(tabBar()->SelectedTabId, tabBar()->Tabs[0].ID);
  EXPECT_TRUE(view.child("Terminal")->Active);
  EXPECT_EQ(view.child("Renderer"), nullptr);
  EXPECT_EQ(ImGui::FindWindowByName("Dear ImGui Demo"), nullptr);
}

TEST_F(InspectorRender, TheHostWindowCoversTheView) {
  frame();
  const ImGuiWindow& host = *ImGui::FindWindowByName("Main Dockspace");
  EXPECT_EQ(host.Pos.x, 0.0F);
  EXPECT_EQ(host.Pos.y, 0.0F);
  EXPECT_EQ(host.Size.x, TestFrame::display_size.x);
  EXPECT_EQ(host.Size.y, TestFrame::display_size.y);
}

TEST_F(InspectorRender, AnAlternateScreenNotMadeYetCannotBeViewed) {
  frame();
  const std::vector<std::string> lines = click(viewButton(ScreenKey::alternate));
  EXPECT_THAT(lines, Contains("| alternate | (not initialized) | [ View ] |"));
  // Index 1 is the alternate screen, index 0 the primary.
  EXPECT_FALSE(inspector->screen_windows[1]);
  frame();
  EXPECT_FALSE(drawn("Screen: alternate"));
}

TEST_F(InspectorRender, ViewOpensTheScreensWindowAtItsViewportsTopLeft) {
  // Starts from a pick that differs from the expected one in all three fields, so the checks below
  // prove that View resets each. The region becomes viewport, which is not CellPick's default
  // either.
  inspector->cell_pick[0] = {.x = 4, .y = 2, .region = terminal::point::Tag::screen};
  frame();
  click(viewButton(ScreenKey::primary));
  EXPECT_TRUE(inspector->screen_windows[0]);
  EXPECT_EQ(inspector->cell_pick[0].x, 0);
  EXPECT_EQ(inspector->cell_pick[0].y, 0u);
  EXPECT_EQ(inspector->cell_pick[0].region, terminal::point::Tag::viewport);
  frame();
  ASSERT_TRUE(drawn("Screen: primary"));
  const ImGuiWindow& window = *ImGui::FindWindowByName("Screen: primary");
  EXPECT_EQ(window.Size.x, 400.0F);
  EXPECT_EQ(window.Size.y, 300.0F);
}

TEST_F(InspectorRender, AnAlternateScreensWindowClosesOnTheFirstFrameAfterTheScreenIsGone) {
  // Mode 1049 switches to the alternate screen, creating it on first use.
  bare.feed("\x1b[?1049h");
  frame();
  EXPECT_THAT(frame(), Contains("| alternate | active | [ View ] |"));
  click(viewButton(ScreenKey::alternate));
  frame();
  ASSERT_TRUE(drawn("Screen: alternate"));

  // Leaving the alternate screen keeps it in existence, so its row changes from active to
  // initialized and its window stays open.
  bare.feed("\x1b[?1049l");
  EXPECT_THAT(frame(), Contains("| alternate | initialized | [ View ] |"));
  EXPECT_TRUE(drawn("Screen: alternate"));

  // A full reset removes the alternate screen. The literal is split because c is a hexadecimal
  // digit and would otherwise be read as part of the \x escape.
  bare.feed("\x1b" "c");
  frame();
  EXPECT_FALSE(drawn("Screen: alternate"));
  EXPECT_FALSE(inspector->screen_windows[1]);
}

TEST_F(InspectorRender, ADetachedSectionOpensOverTheRightOfTheViewAndClosingItBringsItsHeaderBack) {
  auto& modes = inspector->sections[std::size_t(Inspector::Section::modes)];
  EXPECT_THAT(frame(), Contains(HasSubstr("Modes")));
  // Sets the flag directly; the button that normally does so is tested in DetachableHeader below.
  modes.detached = true;
  EXPECT_THAT(frame(), Not(Contains(HasSubstr("Modes"))));
  ASSERT_TRUE(drawn("Terminal Modes"));
  const ImGuiWindow& window = *ImGui::FindWindowByName("Terminal Modes");
  // The window takes the right 40 percent of the view, so it starts at 60 percent of the width.
  EXPECT_FLOAT_EQ(window.Pos.x, TestFrame::display_size.x * 0.6F);
  EXPECT_FLOAT_EQ(window.Size.x, TestFrame::display_size.x * 0.4F);
  EXPECT_FALSE(modes.first_show);

  closeWindow("Terminal Modes");
  EXPECT_FALSE(modes.detached);
  EXPECT_THAT(frame(), Contains(HasSubstr("Modes")));
  EXPECT_FALSE(drawn("Terminal Modes"));
  // first_show went false while the window was open and is true again after a frame with the
  // section back in its tab, ready for the next detaching.
  EXPECT_TRUE(modes.first_show);
}

TEST_F(InspectorRender, ClosingThePaletteOrAScreensWindowClearsWhatOpenedIt) {
  inspector->palette_window = true;
  inspector->screen_windows[0] = true;
  frame();
  ASSERT_TRUE(drawn("256-Color Palette"));
  ASSERT_TRUE(drawn("Screen: primary"));
  // The screen's window opens over the palette's.
  closeWindow("Screen: primary");
  EXPECT_FALSE(inspector->screen_windows[0]);
  EXPECT_TRUE(inspector->palette_window);
  // The palette comes second because the screen's window, closed by now, lay above it and could
  // have taken the click.
  closeWindow("256-Color Palette");
  EXPECT_FALSE(inspector->palette_window);
  frame();
  EXPECT_FALSE(drawn("256-Color Palette"));
  EXPECT_FALSE(drawn("Screen: primary"));
}

TEST_F(InspectorRender, TheSurfaceTabShowsTheSizeFontAndPointer) {
  surface::CoreSurface& surface = *bare.surface;
  surface.size = {.screen_width = 800, .screen_height = 600, .cell_width = 9, .cell_height = 18,
                  .padding_top = 5, .padding_bottom = 7, .padding_right = 10, .padding_left = 10};
  surface.font_size = 12;
  surface.content_scale = {.x = 2, .y = 2};
  surface.mouse.button_states[std::size_t(input::MouseButton::left)] = input::MouseButtonState::press;
  surface.mouse.button_states[std::size_t(input::MouseButton::four)] = input::MouseButtonState::press;
  surface.mouse.click_x = 12.9;
  surface.mouse.click_y = 40.2;
  ASSERT_TRUE(surface.mouse.setClickPin(bare.at(5, 1)));
  // The position and the pin disagree on purpose: 43.7 / 9 would be column 4 and 15 / 18 row 0, so
  // the expected row 2, column 3 can come only from the pin.
  inspector->mouse = {.x = 53.7, .y = 20.0, .pin = bare.at(3, 2)};
  frame();

  const std::vector<std::string> lines = selectTab("Surface");
  EXPECT_THAT(lines, Contains("| Screen Size | 800px x 600px |"));
  // (800 - 10 - 10) / 9 is 86.7 and (600 - 5 - 7) / 18 is 32.7, both rounded down.
  EXPECT_THAT(lines, Contains("| Grid Size | 86c x 32r |"));
  EXPECT_THAT(lines, Contains("| Cell Size | 9px x 18px |"));
  EXPECT_THAT(lines, Contains("| Window Padding | T=5 B=7 L=10 R=10 px |"));
  EXPECT_THAT(lines, Contains("| Size (Points) | 12.00 pt |"));
  // 12 points at a content scale of 2 make 24 pixels.
  EXPECT_THAT(lines, Contains("| Size (Pixels) | 24.00 px |"));
  EXPECT_THAT(lines, Contains("| Hover Grid | row=2, col=3 |"));
  // The padding is taken off first: 53.7 - 10 = 43.7, shown as 43, and 20 - 5 = 15.
  EXPECT_THAT(lines, Contains("| Hover Point | (43px, 15px) |"));
  EXPECT_THAT(lines, Contains("| Click State | L {4} |"));
  EXPECT_THAT(lines, Contains("| Click Grid | row=1, col=5 |"));
  // The click position is shown with its fraction cut off and no padding subtracted: 12.9 becomes
  // 12.
  EXPECT_THAT(lines, Contains("| Click Point | (12px, 40px) |"));
  EXPECT_FALSE(view.child("Terminal")->Active);
}

TEST_F(InspectorRender, GridSizeCountsTheCellsBetweenThePaddingsAndAtLeastOne) {
  struct Case {
    const char* name;
    RendererSize size;
    const char* shown;
  };
  // In the second case the padding exceeds the screen, 15 - 20 across and 5 - 8 down, and both
  // counts are held at 1 rather than going negative or wrapping.
  const Case cases[] = {
      {"cells between the paddings",
       {.screen_width = 800, .screen_height = 200, .cell_width = 9, .cell_height = 20, .padding_right = 10,
        .padding_left = 10},
       "| Grid Size | 86c x 10r |"},
      {"a screen narrower than its padding",
       {.screen_width = 15, .screen_height = 5, .cell_width = 9, .cell_height = 20, .padding_top = 4,
        .padding_bottom = 4, .padding_right = 10, .padding_left = 10},
       "| Grid Size | 1c x 1r |"},
  };
  frame();
  selectTab("Surface");
  for (const Case& c : cases) {
    // The Surface tab stays selected between the cases, so one frame is enough to show the new
    // size.
    bare.surface->size = c.size;
    EXPECT_THAT(frame(), Contains(c.shown)) << c.name;
  }
}

TEST_F(InspectorRender, WithoutPointerOrButtonsTheMouseRowsReadNone) {
  frame();
  const std::vector<std::string> lines = selectTab("Surface");
  // With no pin to place it, the grid position reads as row 0, column 0, while the click state has
  // a word for nothing pressed.
  EXPECT_THAT(lines, Contains("| Hover Grid | row=0, col=0 |"));
  EXPECT_THAT(lines, Contains("| Click State | none |"));
  EXPECT_THAT(lines, Contains("| Click Grid | row=0, col=0 |"));
}

TEST_F(InspectorRender, TheRendererTabsSwitchesShowTheOverlays) {
  change([](Inspector::Locked& locked) {
    locked.overlays.overlay_features = {renderer::OverlayFeature::semantic_prompts};
  });
  frame();
  const std::vector<std::string> lines = selectTab("Renderer");
  EXPECT_THAT(lines, Contains(HasSubstr("[ ] Overlay Hyperlinks")));
  EXPECT_THAT(lines, Contains(HasSubstr("[x] Overlay Semantic Prompts")));
  // Takes the lock again to show that drawing the switches without clicking them leaves the set as
  // it was.
  change([](Inspector::Locked& locked) {
    EXPECT_THAT(locked.overlays.overlay_features, ElementsAre(renderer::OverlayFeature::semantic_prompts));
  });
}

TEST(SetOverlay, AddsAFeatureOnceAndRemovesIt) {
  using renderer::OverlayFeature;
  renderer::InspectorHook hook;
  ASSERT_TRUE(setOverlay(hook, OverlayFeature::semantic_prompts, true));
  // Adding a feature that is already there succeeds and leaves one entry; the expectation below
  // also fixes the order as that of adding.
  ASSERT_TRUE(setOverlay(hook, OverlayFeature::semantic_prompts, true));
  ASSERT_TRUE(setOverlay(hook, OverlayFeature::hyperlinks, true));
  EXPECT_THAT(hook.overlay_features, ElementsAre(OverlayFeature::semantic_prompts, OverlayFeature::hyperlinks));
  ASSERT_TRUE(setOverlay(hook, OverlayFeature::semantic_prompts, false));
  // Removing a feature that is no longer there succeeds as well and changes nothing.
  ASSERT_TRUE(setOverlay(hook, OverlayFeature::semantic_prompts, false));
  EXPECT_THAT(hook.overlay_features, ElementsAre(OverlayFeature::hyperlinks));
}

// The ">>" button drawn last by the header, and the header's open state.
TEST(DetachableHeader, ItsButtonDetachesTheSectionWhichThenDrawsNothing) {
  TestFrame view;
  Inspector::SectionState state;
  ImRect button;
  // Starts true so that the false expected after the first frame must come from the header, which
  // begins closed.
  bool open = true;
  const auto header = [&] {
    open = detachableHeader(state, "Modes");
    // Reads the rectangle of the last item submitted, so it must directly follow the header call,
    // with no other item between them.
    button = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
  };
  EXPECT_THAT(TestFrame::lines(view.frame(header)), Contains(HasSubstr("Modes")));
  EXPECT_FALSE(open);
  // The button is 4 pixels narrower than a frame is high; the tolerance allows for rounding.
  EXPECT_NEAR(button.GetWidth(), ImGui::GetFrameHeight() - 4, 0.5);

  view.click(button.GetCenter(), [&] { view.frame(header); });
  EXPECT_TRUE(state.detached);
  // Empty text shows that the detached section's header is gone along with its button.
  EXPECT_EQ(view.frame(header), "");
  EXPECT_FALSE(open);
}

}  // namespace
}  // namespace nimbrel::inspector
