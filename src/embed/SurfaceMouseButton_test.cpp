/*
 * Clicks on a real headless surface through the C button call and checks what is consumed,
 * selected and logged. ClickSurface builds the app and a surface with known text; a test must
 * check `surface` for null before using the other methods. Since the button call carries no
 * position, pointAt has to come before a click whose place matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "embed/TestSurface.h"
#include "support/LogCapture.h"

namespace nimbrel::embed {
namespace {

using ::testing::ElementsAre;

// A headless surface showing "hello world" on its first row; `surface`
// stays null where none can be drawn.
struct ClickSurface {
  explicit ClickSurface(std::vector<std::string_view> args) : app(std::move(args)) {
    if (testing::gpuMissing()) return;
    nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
    // The runtime's callbacks find the fake by the surface's userdata.
    options.userdata = &app.runtime;
    surface = nimbrel_surface_new(app.app, &options);
    const std::string_view text = "hello world";
    nimbrel_surface_feed_output(surface, text.data(), text.size());
  }
  // This body runs before `app` is destroyed, so the surface is freed while its app still exists.
  ~ClickSurface() { nimbrel_surface_free(surface); }

  // Puts the pointer on the middle of the cell.
  void pointAt(std::uint16_t x, std::uint32_t y) {
    surface::CoreSurface& core = SurfaceHandle::coreOf(surface);
    // Written straight into the core, past the content scale and the motion handling of
    // nimbrel_surface_mouse_pos. The half cell added avoids the edges: column 7 of 10-pixel cells
    // without padding gives 75.
    core.mouse.position = {.x = core.size.padding_left + (x + 0.5) * core.size.cell_width,
                           .y = core.size.padding_top + (y + 0.5) * core.size.cell_height};
  }
  bool button(std::int32_t state, std::int32_t which) {
    return nimbrel_surface_mouse_button(surface, state, which, 0);
  }

  testing::InterfaceApp app;
  nimbrel_surface_t surface = nullptr;
};

TEST(SurfaceMouseButton, ADoubleClickSelectsAndARightPressIsConsumedAsConfigured) {
  // The long repeat interval keeps a slow run from splitting the double click in two.
  ClickSurface s({"--click-repeat-interval=60000", "--right-click-action=ignore"});
  if (s.surface == nullptr) GTEST_SKIP() << "no usable EGL device";
  // The text must be on the screen before the clicks, or there is no word to select.
  ASSERT_TRUE(testing::showsRow(s.app.app, s.surface, "hello world"));
  // Column 7 is the "o" of "world", so the selection has to grow both ways from the click.
  s.pointAt(7, 0);
  for (int click = 0; click < 2; ++click) {
    EXPECT_FALSE(s.button(NIMBREL_MOUSE_PRESS, NIMBREL_MOUSE_LEFT));
    EXPECT_FALSE(s.button(NIMBREL_MOUSE_RELEASE, NIMBREL_MOUSE_LEFT));
  }
  nimbrel_text_s text{};
  ASSERT_TRUE(nimbrel_surface_read_selection(s.surface, &text));
  EXPECT_EQ(std::string_view(text.text, text.text_len), "world");
  // Freed after the comparison, which looks at the text without copying it.
  nimbrel_surface_free_text(s.surface, &text);
  EXPECT_TRUE(s.button(NIMBREL_MOUSE_PRESS, NIMBREL_MOUSE_RIGHT)) << "no context menu";
}

TEST(SurfaceMouseButton, AStateOrButtonOutOfRangeIsLoggedAndNotConsumed) {
  // Under this setting a valid right press is consumed, so the false results below come from the
  // range check.
  ClickSurface s({"--right-click-action=ignore"});
  if (s.surface == nullptr) GTEST_SKIP() << "no usable EGL device";
  nimbrel::testing::LogCapture log;
  EXPECT_FALSE(s.button(2, NIMBREL_MOUSE_RIGHT));
  EXPECT_FALSE(s.button(NIMBREL_MOUSE_PRESS, 12));
  EXPECT_THAT(log.lines(), ElementsAre("error(embedded_window): error in mouse button callback err=error.InvalidValue",
                                       "error(embedded_window): error in mouse button callback err=error.InvalidValue"));
  // A refused state is not recorded: the right button still counts as released.
  EXPECT_EQ(SurfaceHandle::coreOf(s.surface).mouse.button_states[std::size_t(input::MouseButton::right)],
            input::MouseButtonState::release);
}

}  // namespace
}  // namespace nimbrel::embed
