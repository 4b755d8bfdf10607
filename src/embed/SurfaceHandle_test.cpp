/*
 * Makes surfaces through the C interface and checks their whole life: which options are refused,
 * what a running child shows, what closing asks and does, and what a new surface inherits. Most
 * tests reach behind the handle to the core surface to set a state or read one the interface does
 * not offer. Screen contents are polled while the app is ticked, because the child runs on its own
 * time. Log lines and recorded actions serve as evidence for effects without a return value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "surface/SurfaceParts.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using ::testing::Contains;
using termio::testing::eventually;
using testing::gpuMissing;
using testing::headless;

surface::CoreSurface& coreOf(nimbrel_surface_t surface) { return *SurfaceHandle::of(surface).core; }

// Whether a row of the surface's screen reads `text`, within a bound; the
// app mailbox is drained meanwhile, as an application would on its wakeups.
bool shows(nimbrel_surface_t surface, std::u32string_view text) {
  // The reference is taken once, so the surface must stay alive for the whole wait. The lock is
  // taken afresh in each poll and let go between polls, so the output being waited for can get in.
  surface::CoreSurface& core = coreOf(surface);
  return eventually([&] {
    nimbrel_app_tick(nimbrel_surface_app(surface));
    const std::lock_guard lock(core.renderer_state_mutex);
    const terminal::Screen& screen = core.terminal.screen();
    for (std::uint32_t y = 0; y < screen.rows(); ++y) {
      if (terminal::rowText(screen, y) == text) return true;
    }
    return false;
  });
}

// The recorded quit timer values in the order they came, so that a test can compare the full
// sequence and notice an extra or repeated one.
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
  // A comparison of bytes covers fields without naming them, so one added later with a default
  // other than zero fails here.
  EXPECT_EQ(std::memcmp(&made, &expected, sizeof made), 0);
}

// Not part of the fixture below, so it also runs without a GPU: these options have to be refused
// before any drawing is set up.
TEST(SurfaceNew, RefusesPlatformsItCannotDrawOn) {
  // Only the addresses of these two are used. Each host record below sets one pointer and leaves
  // the other null, which shows that both are required.
  int display = 0;
  int context = 0;
  nimbrel_platform_linux_s no_display{};
  no_display.share_context = &context;
  nimbrel_platform_linux_s no_context{};
  no_context.egl_display = &display;
  const struct {
    std::int32_t tag;
    nimbrel_platform_u platform;
    const char* line;
  } cases[] = {
      {7, {}, "error(embedded_window): error initializing surface err=error.InvalidEnumTag"},
      {NIMBREL_PLATFORM_INVALID, {}, "error(embedded_window): error initializing surface err=error.InvalidEnumTag"},
      {NIMBREL_PLATFORM_MACOS, {}, "error(embedded_window): error initializing surface err=error.NSViewMustBeSet"},
      {NIMBREL_PLATFORM_IOS, {}, "error(embedded_window): error initializing surface err=error.UIViewMustBeSet"},
      {NIMBREL_PLATFORM_LINUX, {}, "error(embedded_window): error initializing surface err=error.LinuxHostMustBeSet"},
      {NIMBREL_PLATFORM_LINUX, {.linux_host = &no_display},
       "error(embedded_window): error initializing surface err=error.LinuxHostMustBeSet"},
      {NIMBREL_PLATFORM_LINUX, {.linux_host = &no_context},
       "error(embedded_window): error initializing surface err=error.LinuxHostMustBeSet"},
  };
  // Shared by all the cases, so a surface or timer action left behind by one would also show in
  // the next.
  testing::InterfaceApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    nimbrel_surface_config_s options = headless("true");
    options.platform_tag = c.tag;
    options.platform = c.platform;
    testing::LogCapture captured;
    EXPECT_EQ(nimbrel_surface_new(app.app, &options), nullptr);
    EXPECT_THAT(captured.lines(), Contains(c.line));
    // A refused surface must not stay registered with the app, nor touch the quit timer, which a
    // successful creation stops.
    EXPECT_TRUE(app.embedded().core.surfaces().empty());
    EXPECT_TRUE(quitTimers(app).empty()) << "nothing happened";
  }
}

class HeadlessSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests below need not ask
    // again.
    if (gpuMissing()) GTEST_SKIP() << "no usable EGL device";
  }
};

TEST_F(HeadlessSurface, RunsItsProgramAndAnswersAboutItsLife) {
  testing::InterfaceApp app({"--confirm-close-surface=true"});
  int userdata = 0;
  nimbrel_surface_config_s options = headless("direct:/bin/cat");
  options.userdata = &userdata;
  const nimbrel_surface_t surface = nimbrel_surface_new(app.app, &options);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(nimbrel_surface_userdata(surface), &userdata);
  EXPECT_EQ(nimbrel_surface_app(surface), app.app);
  // Making the first surface cancels a pending quit, and does so once.
  EXPECT_EQ(quitTimers(app), std::vector{int(NIMBREL_QUIT_TIMER_STOP)});
  ASSERT_TRUE(nimbrel_surface_write_raw(surface, "ready\n", 6));
  EXPECT_TRUE(shows(surface, U"ready")) << "the terminal's echo, then cat's";
  EXPECT_FALSE(nimbrel_surface_process_exited(surface));
  EXPECT_FALSE(nimbrel_surface_has_selection(surface));
  // Nothing cat prints marks a prompt, so a plain row of text must not count as one.
  EXPECT_FALSE(nimbrel_surface_cursor_at_prompt(surface));

  char closed[64];
  // The address has to be written down before the free, as the core is gone afterwards. The buffer
  // is large enough: 35 characters of text, up to 18 for a 64-bit address with its 0x, and the
  // final zero make 54.
  std::snprintf(closed, sizeof closed, "info(surface): surface closed addr=%p", static_cast<void*>(&coreOf(surface)));
  testing::LogCapture captured;
  nimbrel_surface_free(surface);
  // The last surface is gone, so the timer starts after the one stop recorded earlier.
  EXPECT_EQ(quitTimers(app), (std::vector{int(NIMBREL_QUIT_TIMER_STOP), int(NIMBREL_QUIT_TIMER_START)}));
  EXPECT_TRUE(app.embedded().core.surfaces().empty());
  EXPECT_THAT(captured.lines(), Contains(std::string(closed)));
}

// A surface of `app` made from `options`, freed at the end.
struct Made {
  // The constructor doesn't check the result. A test must assert that the surface is not null
  // before using it.
  Made(const testing::InterfaceApp& app, const nimbrel_surface_config_s& options)
      : surface(nimbrel_surface_new(app.app, &options)) {}
  // Also runs after a failed creation, which is fine because freeing null does nothing.
  ~Made() { nimbrel_surface_free(surface); }
  // A copy would free the same surface twice.
  Made(const Made&) = delete;
  Made& operator=(const Made&) = delete;
  nimbrel_surface_t surface;
};

// Widens each char to one code point, which is right for ASCII only; a UTF-8 path would come out
// wrong.
std::u32string u32(std::string_view text) { return {text.begin(), text.end()}; }

// A command runs as "exec -l <command>" in a login shell, so each is one
// program: a list would end with its first command.
TEST_F(HeadlessSurface, TakesWhatItsOptionsAskFor) {
  // Two separate folders, so that the path printed by the child tells whether the option or the
  // configuration decided.
  const testing::TemporaryDirectory configured;
  const testing::TemporaryDirectory requested;
  const std::string plain = configured / "plain";
  std::ofstream(plain) << "x";
  const std::string too_long(1024, 'd');
  // K appears twice with another name between, so the later value has to win without the pairs
  // being neighbours: K=2 and OTHER=o print as [2o]. The other cases pass the same array with a
  // count of zero, which must leave it unused.
  nimbrel_env_var_s pairs[] = {{"K", "1"}, {"OTHER", "o"}, {"K", "2"}};
  const std::string configured_path = configured.path().string();
  const std::string requested_path = requested.path().string();
  // The read keeps the shell alive after pwd, so the child is still running while its row is
  // looked for.
  const char* const held_pwd = "sh -c 'pwd; read line'";

  const struct {
    const char* name;
    const char* working_directory;
    const char* command;
    std::size_t env_count;
    const char* initial_input;
    std::u32string shows;
    std::optional<std::string> log_line;
  } cases[] = {
      {"a directory is where the child starts", requested_path.c_str(), held_pwd, 0, nullptr,
       u32(requested_path), std::nullopt},
      {"a file leaves the configured folder", plain.c_str(), held_pwd, 0, nullptr, u32(configured_path),
       "warning(embedded_window): requested working directory is not a directory dir=" + plain},
      {"1024 bytes are too long to open", too_long.c_str(), held_pwd, 0, nullptr, u32(configured_path),
       "warning(embedded_window): error opening requested working directory dir=" + too_long +
           " err=error.NameTooLong"},
      {"the later pair wins", nullptr, "sh -c 'printf \"[%s%s]\" \"$K\" \"$OTHER\"; read line'", 3, nullptr, U"[2o]",
       std::nullopt},
      {"the input is kept escaped", nullptr, "sleep 30", 0, "a\n\"\x01", U"", std::nullopt},
  };
  const std::string flag = "--working-directory=" + configured_path;
  testing::InterfaceApp app({flag});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nimbrel_surface_config_s options = headless(c.command);
    options.working_directory = c.working_directory;
    options.env_vars = pairs;
    options.env_var_count = c.env_count;
    options.initial_input = c.initial_input;
    // Started before the surface is made, because the warnings about the directory come during
    // creation.
    testing::LogCapture captured;
    const Made made(app, options);
    ASSERT_NE(made.surface, nullptr);
    surface::CoreSurface& core = coreOf(made.surface);
    // Holds for all the cases although none sets the option: giving a command is enough. The next
    // test covers surfaces without one.
    EXPECT_TRUE(core.config.wait_after_command) << "a command waits after it ends";
    // The sleeping child prints nothing, so there is no row to wait for. A path has to fit on one
    // row, as rows are compared one at a time.
    if (!c.shows.empty()) {
      EXPECT_TRUE(shows(made.surface, c.shows));
    }
    if (c.log_line) {
      EXPECT_THAT(captured.lines(), Contains(*c.log_line));
    }
    if (c.initial_input != nullptr) {
      ASSERT_EQ(core.parts->input.items().size(), 1u);
      // The four bytes are stored as nine characters: the letter, then backslash n, backslash
      // quote and backslash x01.
      EXPECT_EQ(core.parts->input.items()[0].text, "a\\n\\\"\\x01");
    }
  }
}

TEST_F(HeadlessSurface, WithoutACommandWaitingAfterItIsTheOptionsChoice) {
  testing::InterfaceApp app({"--command=sleep 30"});
  for (const bool wait : {false, true}) {
    // No command in the options; the one that runs comes from the configuration, so waiting is not
    // forced on.
    nimbrel_surface_config_s options = headless(nullptr);
    options.wait_after_command = wait;
    const Made made(app, options);
    ASSERT_NE(made.surface, nullptr);
    EXPECT_EQ(coreOf(made.surface).config.wait_after_command, wait);
  }
}

TEST_F(HeadlessSurface, AsksToConfirmClosingUnlessAtAPromptOfThePrimaryScreen) {
  // The third case holds the two answers apart: the cursor is at a prompt, yet the read-only
  // surface still asks. The second has the same prompt mark as the first, but leaves it behind on
  // the primary screen.
  const struct {
    const char* name;
    const char* output;
    bool readonly;
    bool at_prompt;
    bool needs_confirm;
  } cases[] = {
      {"a marked prompt", "\x1b]133;A\x07$ ", false, true, false},
      {"the alternate screen", "\x1b]133;A\x07\x1b[?1049h$ ", false, false, true},
      {"a read-only surface", "\x1b]133;A\x07$ ", true, true, true},
      {"no prompt", "$ ", false, false, true},
  };
  testing::InterfaceApp app({"--confirm-close-surface=true"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Made made(app, headless("direct:/bin/cat"));
    ASSERT_NE(made.surface, nullptr);
    ASSERT_TRUE(nimbrel_surface_feed_output(made.surface, c.output, std::strlen(c.output)));
    // Waits until the output has been taken in, or the answers below would describe the screen
    // before it. The row reads without the trailing space that was fed.
    ASSERT_TRUE(shows(made.surface, U"$"));
    coreOf(made.surface).readonly = c.readonly;
    EXPECT_EQ(nimbrel_surface_cursor_at_prompt(made.surface), c.at_prompt);
    EXPECT_EQ(nimbrel_surface_needs_confirm_quit(made.surface), c.needs_confirm);
  }
}

TEST_F(HeadlessSurface, ARead_onlySurfaceNeedsConfirmationEvenAfterItsChildExited) {
  testing::InterfaceApp app({"--confirm-close-surface=true"});
  const Made made(app, headless("exit 0"));
  ASSERT_NE(made.surface, nullptr);
  // The exit is noticed some time after creation, so it is polled for while the app is ticked.
  EXPECT_TRUE(eventually([&] {
    nimbrel_app_tick(app.app);
    return nimbrel_surface_process_exited(made.surface);
  }));
  // An exited child alone needs no confirmation, even with the setting on. This is the baseline
  // for the next two lines, where only the read-only state changes.
  EXPECT_FALSE(nimbrel_surface_needs_confirm_quit(made.surface));
  coreOf(made.surface).readonly = true;
  EXPECT_TRUE(nimbrel_surface_needs_confirm_quit(made.surface));
}

TEST_F(HeadlessSurface, InheritedOptionsCarryTheWorkingDirectoryOnlyWhereConfigured) {
  const testing::TemporaryDirectory folder;
  testing::InterfaceApp app({"--tab-inherit-working-directory=false", "--font-size=15"});
  nimbrel_surface_config_s options = headless("sleep 30");
  const std::string path = folder.path().string();
  // The sleeping child never reports a folder, so the directory inherited below is the one the
  // surface was started in.
  options.working_directory = path.c_str();
  const Made made(app, options);
  ASSERT_NE(made.surface, nullptr);
  const nimbrel_surface_config_s window = nimbrel_surface_inherited_config(made.surface, NIMBREL_SURFACE_CONTEXT_WINDOW);
  // The window's directory has to be read before the tab's options are asked for, since that
  // second call frees the text this pointer refers to.
  ASSERT_NE(window.working_directory, nullptr);
  EXPECT_STREQ(window.working_directory, path.c_str());
  EXPECT_EQ(window.font_size, 15.0f);
  EXPECT_EQ(window.scale_factor, 1.0);
  const nimbrel_surface_config_s tab = nimbrel_surface_inherited_config(made.surface, NIMBREL_SURFACE_CONTEXT_TAB);
  // Only the tab setting was turned off, so the same surface gives its directory to a window and
  // withholds it from a tab.
  EXPECT_EQ(tab.working_directory, nullptr);
  EXPECT_EQ(tab.context, NIMBREL_SURFACE_CONTEXT_TAB);
}

}  // namespace
}  // namespace nimbrel::embed
