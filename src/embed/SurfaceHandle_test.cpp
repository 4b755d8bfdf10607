#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "platform/gpu/DeviceChoice.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using ::testing::Contains;
using termio::testing::eventually;

bool gpuMissing() {
  const Result<platform::gpu::EglContext> device = platform::gpu::openChosenDevice(heapAllocator());
  return !device && device.error() == Error::NoMetalDevice;
}

nimbrel_surface_config_s headless(const char* command) {
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = command;
  return options;
}

surface::CoreSurface& coreOf(nimbrel_surface_t surface) { return *SurfaceHandle::of(surface).core; }

// Whether a row of the surface's screen reads `text`, within a bound.
bool shows(nimbrel_surface_t surface, std::u32string_view text) {
  surface::CoreSurface& core = coreOf(surface);
  return eventually([&] {
    const std::lock_guard lock(core.renderer_state_mutex);
    const terminal::Screen& screen = core.terminal.screen();
    for (std::uint32_t y = 0; y < screen.rows(); ++y) {
      if (terminal::rowText(screen, y) == text) return true;
    }
    return false;
  });
}

std::vector<int> quitTimers(const testing::InterfaceApp& app) {
  std::vector<int> values;
  for (const testing::RecordedAction& action : app.runtime.actionsTagged(NIMBREL_ACTION_QUIT_TIMER)) {
    values.push_back(action.action.action.quit_timer);
  }
  return values;
}

TEST(SurfaceOptions, StartAtScaleOneAndZeroElsewhere) {
  nimbrel_surface_config_s expected{};
  expected.scale_factor = 1.0;
  const nimbrel_surface_config_s made = nimbrel_surface_config_new();
  EXPECT_EQ(std::memcmp(&made, &expected, sizeof made), 0);
}

TEST(SurfaceNew, RefusesPlatformsItCannotDrawOn) {
  const nimbrel_platform_linux_s host{};
  const struct {
    std::int32_t tag;
    nimbrel_platform_u platform;
    const char* line;
  } cases[] = {
      {7, {}, "error(embedded_window): error initializing surface err=error.InvalidValue"},
      {NIMBREL_PLATFORM_INVALID, {}, "error(embedded_window): error initializing surface err=error.InvalidValue"},
      {NIMBREL_PLATFORM_MACOS, {}, "error(embedded_window): error initializing surface err=error.ValueRequired"},
      {NIMBREL_PLATFORM_IOS, {}, "error(embedded_window): error initializing surface err=error.ValueRequired"},
      {NIMBREL_PLATFORM_LINUX, {}, "error(embedded_window): error initializing surface err=error.ValueRequired"},
      {NIMBREL_PLATFORM_LINUX, {.linux_host = &host},
       "error(embedded_window): error initializing surface err=error.Unexpected"},
  };
  testing::InterfaceApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    nimbrel_surface_config_s options = headless("true");
    options.platform_tag = c.tag;
    options.platform = c.platform;
    testing::LogCapture captured;
    EXPECT_EQ(nimbrel_surface_new(app.app, &options), nullptr);
    EXPECT_THAT(captured.lines(), Contains(c.line));
    EXPECT_TRUE(app.embedded().core.surfaces().empty());
    EXPECT_TRUE(quitTimers(app).empty()) << "nothing happened";
  }
}

class HeadlessSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    if (gpuMissing()) GTEST_SKIP() << "no usable EGL device";
  }
};

TEST_F(HeadlessSurface, RunsItsProgramAndAnswersAboutItsLife) {
  testing::InterfaceApp app({"--confirm-close-surface=true"});
  int userdata = 0;
  nimbrel_surface_config_s options = headless("printf ready; exec sleep 30");
  options.userdata = &userdata;
  const nimbrel_surface_t surface = nimbrel_surface_new(app.app, &options);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(nimbrel_surface_userdata(surface), &userdata);
  EXPECT_EQ(nimbrel_surface_app(surface), app.app);
  EXPECT_EQ(quitTimers(app), std::vector{int(NIMBREL_QUIT_TIMER_STOP)});
  EXPECT_TRUE(shows(surface, U"ready"));
  EXPECT_FALSE(nimbrel_surface_process_exited(surface));
  EXPECT_FALSE(nimbrel_surface_has_selection(surface));
  EXPECT_FALSE(nimbrel_surface_cursor_at_prompt(surface));
  EXPECT_TRUE(nimbrel_surface_needs_confirm_quit(surface)) << "a running program, no prompt";

  char closed[64];
  std::snprintf(closed, sizeof closed, "info(surface): surface closed addr=%p", static_cast<void*>(&coreOf(surface)));
  testing::LogCapture captured;
  nimbrel_surface_free(surface);
  EXPECT_EQ(quitTimers(app), (std::vector{int(NIMBREL_QUIT_TIMER_STOP), int(NIMBREL_QUIT_TIMER_START)}));
  EXPECT_TRUE(app.embedded().core.surfaces().empty());
  EXPECT_THAT(captured.lines(), Contains(std::string(closed)));
}

}  // namespace
}  // namespace nimbrel::embed
