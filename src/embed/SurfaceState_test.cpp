/*
 * Drives the C entry points for a surface's size, scale, color scheme, focus, output tap and
 * child, and checks them against the core's fields, the log and the screen. Some tests use a
 * BareHandle and set the core's size by hand; the others run a real command on a headless surface
 * and are skipped without a usable device. Many run cat, because the terminal echoes whatever
 * reaches the child, which makes reports sent to it readable on the screen. Output is handled on
 * other threads, so tests poll or wait for a marker row before they judge.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "embed/TestSurface.h"
#include "support/LogCapture.h"
#include "surface/FontSizeAt.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using testing::BareHandle;
using termio::testing::eventually;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// A headless surface on an app of its own configuration, running `command`;
// `surface` stays null where none can be drawn.
struct ShownSurface {
  // The app is built even without a GPU; only the surface is left out, and SKIP_WITHOUT_GPU looks
  // for that null before a test goes on.
  explicit ShownSurface(const char* command, std::vector<std::string_view> args = {}) : app(std::move(args)) {
    if (testing::gpuMissing()) return;
    const nimbrel_surface_config_s options = testing::headless(command);
    surface = nimbrel_surface_new(app.app, &options);
  }
  // The destructor's body runs before the members are destroyed, so the surface is freed while its
  // app still exists.
  ~ShownSurface() { nimbrel_surface_free(surface); }

  surface::CoreSurface& core() const { return *SurfaceHandle::of(surface).core; }
  SurfaceHandle& handle() const { return SurfaceHandle::of(surface); }
  std::u32string screenText() const { return testing::screenText(surface); }
  bool showsRow(std::string_view row) const { return testing::showsRow(app.app, surface, row); }
  // Bytes written here go to the child as typed input, while those given to `feed` are handled as
  // if the child had printed them. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void write(std::string_view bytes) { ASSERT_TRUE(nimbrel_surface_write_raw(surface, bytes.data(), bytes.size())); }
  void feed(std::string_view bytes) { ASSERT_TRUE(nimbrel_surface_feed_output(surface, bytes.data(), bytes.size())); }

  testing::InterfaceApp app;
  nimbrel_surface_t surface = nullptr;
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper function the
// test would carry on with a null surface.
#define SKIP_WITHOUT_GPU(s) \
  if ((s).surface == nullptr) GTEST_SKIP() << "no usable EGL device"

// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::u32string& text, std::u32string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::u32string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SurfaceSize, CountsWholeCellsBetweenThePaddingsAtLeastOne) {
  struct Case {
    RendererSize size;
    std::uint16_t columns;
    std::uint16_t rows;
  };
  // In turn: 100 / 10 gives 10 columns and 45 / 20 is cut to 2 rows; paddings of 120 in a width of
  // 100 still leave 1 column; a cell of size 0 gives 1 by 1 instead of a division by zero; four
  // billion columns are held to 65535.
  const Case cases[] = {
      {{.screen_width = 100, .screen_height = 45, .cell_width = 10, .cell_height = 20}, 10, 2},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 10, .cell_height = 20, .padding_right = 80,
        .padding_left = 40},
       1, 5},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 0, .cell_height = 0}, 1, 1},
      {{.screen_width = 4'000'000'000u, .screen_height = 30, .cell_width = 1, .cell_height = 10}, 65535, 3},
  };
  for (const Case& c : cases) {
    BareHandle h;
    // Set directly in the core, without sizeCallback, so the numbers reach the entry point exactly
    // as listed.
    h.bare.surface->size = c.size;
    const nimbrel_surface_size_s got = nimbrel_surface_size(h.handle.handle());
    EXPECT_EQ(got.columns, c.columns) << c.size.screen_width;
    EXPECT_EQ(got.rows, c.rows) << c.size.screen_height;
    EXPECT_EQ(got.width_px, c.size.screen_width);
    EXPECT_EQ(got.height_px, c.size.screen_height);
    EXPECT_EQ(got.cell_width_px, c.size.cell_width);
    EXPECT_EQ(got.cell_height_px, c.size.cell_height);
  }
}

// The terminal never takes a grid the page bound refuses: the size reports
// the grid it keeps, beside the pixels as they are.
TEST(SurfaceSize, AGridThePageBoundRefusesIsReportedAsTheTerminalKeepsIt) {
  BareHandle h;
  // One-pixel cells would make a grid of 65535 by 65535. The terminal keeps its 20 by 5, and the
  // pixels are still reported as set.
  h.bare.surface->size = {.screen_width = 65535, .screen_height = 65535, .cell_width = 1, .cell_height = 1};
  const nimbrel_surface_size_s got = nimbrel_surface_size(h.handle.handle());
  EXPECT_EQ(got.columns, 20u);
  EXPECT_EQ(got.rows, 5u);
  EXPECT_EQ(got.width_px, 65535u);
  EXPECT_EQ(got.height_px, 65535u);
}

TEST(SurfaceFacts, WithoutAPtyThereIsNoForegroundProcessOrTtyName) {
  BareHandle h;
  EXPECT_EQ(nimbrel_surface_foreground_pid(h.handle.handle()), 0u);
  const nimbrel_string_s name = nimbrel_surface_tty_name(h.handle.handle());
  EXPECT_EQ(name.ptr, nullptr);
  EXPECT_EQ(name.len, 0u);
}

// A file that can't be opened gives an empty string, so a poll on a process not yet there compares
// unequal and tries again.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SurfaceFacts, TheForegroundProcessAndTtyAreTheChildsOwn) {
  // The child prints its pid and its terminal, then waits for input.
  ShownSurface s("sh -c 'echo pid=$$; tty; exec cat'");
  SKIP_WITHOUT_GPU(s);
  std::string tty;
  std::string pid;
  // Both are known once the io thread opened the pty and the child runs.
  const bool shown = eventually([&] {
    const nimbrel_string_s name = nimbrel_surface_tty_name(s.surface);
    if (name.ptr == nullptr) return false;
    EXPECT_TRUE(name.sentinel);
    EXPECT_EQ(name.ptr[name.len], '\0');
    tty.assign(name.ptr, name.len);
    // Each poll receives a fresh copy of the name, so it is freed here, after `tty` has taken the
    // bytes.
    nimbrel_string_free(name);
    pid = std::to_string(nimbrel_surface_foreground_pid(s.surface));
    // Rows in the screen text end in a bar. One more in front bounds the first row as well, so the
    // search matches whole rows and pid=12 is not found in pid=123.
    const std::u32string text = U"|" + s.screenText();
    const auto has = [&](const std::string& row) {
      return text.find(U"|" + std::u32string(row.begin(), row.end()) + U"|") != std::u32string::npos;
    };
    return has("pid=" + pid) && has(tty);
  });
  ASSERT_TRUE(shown) << "tty " << tty << ", pid " << pid;
  // The kernel agrees: the child, cat by now, has that terminal open.
  EXPECT_TRUE(eventually([&] { return fileText("/proc/" + pid + "/comm") == "cat\n"; }));
  char linked[256] = {};
  // readlink writes no terminator. The zeroed buffer and the byte held back keep the result a
  // valid C string.
  ASSERT_GT(::readlink(("/proc/" + pid + "/fd/0").c_str(), linked, sizeof linked - 1), 0);
  EXPECT_EQ(std::string(linked), tty);
}

TEST(SurfaceSetSize, ResizesOnlyForANewSizeAndOnlyWhenTheCoreHasAnother) {
  // Padding wider than any of these sizes warns of its tiny grid on each resize.
  ShownSurface s("direct:/bin/cat", {"--window-padding-x=2000"});
  SKIP_WITHOUT_GPU(s);
  testing::LogCapture captured;
  // Each resize of the core logs this warning once, so the count of matching lines is the number
  // of resizes so far.
  const auto warnings = [&] {
    std::size_t count = 0;
    for (const std::string& line : captured.lines()) count += line.find("very small terminal grid") != std::string::npos;
    return count;
  };
  nimbrel_surface_set_size(s.surface, 800, 600);
  EXPECT_EQ(warnings(), 0u) << "the size it starts with";
  nimbrel_surface_set_size(s.surface, 1000, 500);
  EXPECT_EQ(warnings(), 1u);
  EXPECT_EQ(s.core().size.screen_width, 1000u);
  EXPECT_EQ(s.core().size.screen_height, 500u);
  nimbrel_surface_set_size(s.surface, 1000, 500);
  EXPECT_EQ(warnings(), 1u) << "a size given already does nothing";
  EXPECT_EQ(s.handle().last_size, (SurfaceHandle::Size{1000, 500}));

  // The core's own size given anew only becomes the last size.
  s.core().size.screen_width = 1200;
  nimbrel_surface_set_size(s.surface, 1200, 500);
  EXPECT_EQ(warnings(), 1u);
  EXPECT_EQ(s.handle().last_size, (SurfaceHandle::Size{1200, 500}));
  const nimbrel_surface_size_s size = nimbrel_surface_size(s.surface);
  EXPECT_EQ(size.columns, 1u) << "the padding leaves no room";
  EXPECT_EQ(size.width_px, 1200u);
}

// Reads the core's scale, not the handle's, so the tests see whether the change got as far as the
// core.
font::DesiredSize resolutionOf(const surface::CoreSurface& core) {
  return surface::fontSizeAt(core.font_size, core.content_scale.x, core.content_scale.y);
}

TEST(SurfaceContentScale, HoldsTheScaleToOneAndStopsWhenTheResolutionStays) {
  ShownSurface s("direct:/bin/cat");
  SKIP_WITHOUT_GPU(s);
  const RendererSize before = s.core().size;
  // Too small a scale and NaN both count as 1, which is the resolution the surface already has, so
  // nothing is resized.
  nimbrel_surface_set_content_scale(s.surface, 0.5, std::nan(""));
  EXPECT_EQ(s.handle().content_scale.x, 1.0f);
  EXPECT_EQ(s.handle().content_scale.y, 1.0f);
  EXPECT_EQ(s.core().size, before);
  // 1.001 * 72 is 72.07, cut to 72, and -3 is held to 1: neither axis gets a new resolution.
  nimbrel_surface_set_content_scale(s.surface, 1.001, -3);
  EXPECT_EQ(s.handle().content_scale.x, 1.001f) << "stored although 72 dpi stays";
  EXPECT_EQ(resolutionOf(s.core()).xdpi, 72u);
  EXPECT_EQ(s.core().size, before);
}

TEST(SurfaceContentScale, SetsTheResolutionAndThePaddingInPixelsAndResizesTheGrid) {
  struct Case {
    double scale;
    std::uint16_t dpi;
    std::uint32_t padding;  // of 10 points
  };
  // At 1.3 the padding follows the scale given, not the truncated 93 dpi.
  for (const Case c : {Case{2, 144, 20}, Case{1.3, 93, 13}}) {
    SCOPED_TRACE(c.scale);
    ShownSurface s("direct:/bin/cat", {"--window-padding-x=10", "--window-padding-y=10"});
    SKIP_WITHOUT_GPU(s);
    const std::uint32_t cell_height = s.core().size.cell_height;
    nimbrel_surface_set_content_scale(s.surface, c.scale, c.scale);
    const font::DesiredSize resolution = resolutionOf(s.core());
    EXPECT_EQ(resolution.xdpi, c.dpi);
    EXPECT_EQ(resolution.ydpi, c.dpi);
    const RendererSize& size = s.core().size;
    EXPECT_EQ(size.padding_left, c.padding);
    EXPECT_EQ(size.padding_right, c.padding);
    EXPECT_EQ(size.padding_top, c.padding);
    EXPECT_EQ(size.padding_bottom, c.padding);
    EXPECT_GT(size.cell_height, cell_height);
    // The io thread resizes the terminal to the grid of the new cells.
    const GridSize grid = gridSize(size);
    EXPECT_TRUE(eventually([&] {
      // The io thread writes the terminal's rows and columns, so they are read under the
      // renderer-state lock.
      const std::lock_guard lock(s.core().renderer_state_mutex);
      return s.core().terminal.rows == grid.rows && s.core().terminal.cols == grid.columns;
    }));
  }
}

TEST(SurfaceColorScheme, ReportsAChangeOnceToAChildThatAskedAndIgnoresOtherValues) {
  ShownSurface s("direct:/bin/cat");
  SKIP_WITHOUT_GPU(s);
  testing::LogCapture captured;
  // 2 is neither of the two schemes: it must leave a warning and ask for no config reload.
  nimbrel_surface_set_color_scheme(s.surface, 2);
  EXPECT_THAT(captured.lines(),
              Contains("warning(embedded_window): invalid color scheme to nimbrel_surface_set_color_scheme value=2"));
  EXPECT_TRUE(s.app.runtime.actionsTagged(NIMBREL_ACTION_RELOAD_CONFIG).empty());

  // Mode 2031 is the child's request to be told of color scheme changes. The reports read ?997;1n
  // for dark and ?997;2n for light.
  s.feed("\x1b[?2031h");
  nimbrel_surface_set_color_scheme(s.surface, NIMBREL_COLOR_SCHEME_DARK);
  // The repeated call must add nothing, which is why one report and one reload are expected below.
  nimbrel_surface_set_color_scheme(s.surface, NIMBREL_COLOR_SCHEME_DARK);
  s.write("end\n");
  // The terminal echoes what reaches the child, ESC as ^[, before cat's line.
  ASSERT_TRUE(s.showsRow("end"));
  const std::u32string text = s.screenText();
  EXPECT_EQ(occurrences(text, U"^[[?997;1n"), 1u) << std::string(text.begin(), text.end());
  EXPECT_EQ(occurrences(text, U"^[[?997;2n"), 0u);
  const auto reloads = s.app.runtime.actionsTagged(NIMBREL_ACTION_RELOAD_CONFIG);
  ASSERT_EQ(reloads.size(), 1u);
  EXPECT_TRUE(reloads[0].action.action.reload_config.soft);
  EXPECT_EQ(reloads[0].surface, s.surface);

  // A query after the change is answered with it too.
  s.feed("\x1b[?996n");
  s.write("again\n");
  ASSERT_TRUE(s.showsRow("again"));
  EXPECT_EQ(occurrences(s.screenText(), U"^[[?997;1n"), 2u);
}

TEST(SurfaceFocus, ALossReachesAChildThatAskedForFocusReports) {
  ShownSurface s("direct:/bin/cat");
  SKIP_WITHOUT_GPU(s);
  s.feed("\x1b[?1004h");
  // Turning the mode on reports the focus the surface has then.
  ASSERT_TRUE(eventually([&] { return s.screenText().starts_with(U"^[[I"); }));
  nimbrel_surface_set_focus(s.surface, false);
  // The second loss, the occlusion and the display id must send the child nothing. The exact row
  // expected below would show any extra bytes.
  nimbrel_surface_set_focus(s.surface, false);
  nimbrel_surface_set_occlusion(s.surface, false);
  nimbrel_surface_set_display_id(s.surface, 3);
  // Echoed after the report: what reached the child by then is on the row.
  s.write("end");
  EXPECT_TRUE(eventually([&] { return s.screenText().find(U"end") != std::u32string::npos; }));
  const std::u32string text = s.screenText();
  EXPECT_TRUE(text.starts_with(U"^[[I^[[Oend|")) << std::string(text.begin(), text.end());
  EXPECT_FALSE(s.core().focused);
}

// What the tap saw, from the thread it runs on.
struct TapLog {
  std::mutex mutex;
  std::string bytes;
  std::atomic<std::size_t> calls{0};
  std::atomic<bool> removed{false};
  std::atomic<bool> called_after_removal{false};

  static void tap(void* context, const std::uint8_t* bytes, std::size_t length) {
    TapLog& log = *static_cast<TapLog*>(context);
    // Tested first, before the lock: a test sets `removed` after the removal returned, so any call
    // that gets here later is caught.
    if (log.removed) log.called_after_removal = true;
    const std::lock_guard lock(log.mutex);
    log.bytes.append(reinterpret_cast<const char*>(bytes), length);
    // Counted after the append, so a test that sees the count rise knows the bytes are in the log.
    ++log.calls;
  }
  std::string seen() {
    const std::lock_guard lock(mutex);
    return bytes;
  }
};

TEST(SurfaceOutputTap, SeesTheChildsOutputAndFedOutputUntilRemoved) {
  ShownSurface s("direct:/bin/cat");
  SKIP_WITHOUT_GPU(s);
  TapLog log;
  nimbrel_surface_set_output_tap(s.surface, &log, &TapLog::tap);
  s.write("hello\n");
  // The terminal's echo, then cat's line.
  EXPECT_TRUE(eventually([&] { return log.seen() == "hello\r\nhello\r\n"; })) << log.seen();
  s.feed("\x1b[2J");
  EXPECT_TRUE(eventually([&] { return log.seen() == "hello\r\nhello\r\n\x1b[2J"; })) << log.seen();
  // Two times 7 bytes for "hello\r\n" and 4 for the clear sequence.
  EXPECT_EQ(log.seen().size(), 18u);

  nimbrel_surface_set_output_tap(s.surface, nullptr, nullptr);
  s.write("later\n");
  s.feed("fed later\r\n");
  // Once this row is on the screen, output from after the removal has been handled, so an
  // unchanged log shows that the tap was passed over.
  ASSERT_TRUE(s.showsRow("fed later"));
  EXPECT_EQ(log.seen().size(), 18u);
}

// The child waits for a line, then floods and exits: the moment the output
// is reported ended, the tap has seen its last line.
TEST(SurfaceOutputEnded, ComesOnlyOnceTheExitedChildsLastOutputWasTapped) {
  ShownSurface s("sh -c 'read _; seq 1 200000'");
  SKIP_WITHOUT_GPU(s);
  TapLog log;
  nimbrel_surface_set_output_tap(s.surface, &log, &TapLog::tap);
  nimbrel_app_tick(s.app.app);
  EXPECT_FALSE(nimbrel_surface_output_ended(s.surface));
  s.write("\n");
  // Polls until the end is reported and then reads the log without another wait, so a tap that
  // lagged behind the report would fail the test. The lines end in \r\n because the terminal turns
  // each newline into both.
  ASSERT_TRUE(eventually([&] {
    nimbrel_app_tick(s.app.app);
    return nimbrel_surface_output_ended(s.surface);
  }));
  EXPECT_TRUE(nimbrel_surface_process_exited(s.surface));
  EXPECT_TRUE(log.seen().ends_with("\r\n199999\r\n200000\r\n")) << log.seen().substr(log.seen().size() - 40);
  // `log` is declared after `s` and is destroyed first, so the tap has to go before the test ends.
  nimbrel_surface_set_output_tap(s.surface, nullptr, nullptr);
}

// A job left in the background, deaf to the hang-up, keeps the terminal
// open: the child's exit is told, its output has not ended.
TEST(SurfaceOutputEnded, NotWhileABackgroundJobHoldsTheTerminal) {
  // An ignored signal stays ignored in the programs a shell starts, so sleep survives the hang-up.
  // It holds the terminal for 3 seconds, and the last check has to fall within them.
  ShownSurface s("sh -c 'trap \"\" HUP; sleep 3 & exit 0'");
  SKIP_WITHOUT_GPU(s);
  ASSERT_TRUE(eventually([&] {
    nimbrel_app_tick(s.app.app);
    return nimbrel_surface_process_exited(s.surface);
  }));
  EXPECT_FALSE(nimbrel_surface_output_ended(s.surface));
}

TEST(SurfaceOutputTap, IsNeverCalledOnceItsRemovalReturnedWhileOutputFlows) {
  ShownSurface s("direct:/usr/bin/yes");
  SKIP_WITHOUT_GPU(s);
  for (int round = 0; round < 20; ++round) {
    // Each round has its own log, destroyed at the end of the round, which is allowed only because
    // the tap was removed first.
    TapLog log;
    nimbrel_surface_set_output_tap(s.surface, &log, &TapLog::tap);
    // More than two calls show that output is flowing, so the removal meets a busy tap and not an
    // idle one.
    ASSERT_TRUE(eventually([&] { return log.calls > 2; })) << "round " << round;
    nimbrel_surface_set_output_tap(s.surface, nullptr, nullptr);
    log.removed = true;
    const std::size_t calls = log.calls;
    // Gives a stray call time to arrive; it would raise the count or set the flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.calls, calls) << "round " << round;
    EXPECT_FALSE(log.called_after_removal) << "round " << round;
  }
}

TEST(SurfaceOutputTap, ATapRemovingItselfIsRefusedInsteadOfWaitingOnItself) {
  ShownSurface s("direct:/bin/cat");
  SKIP_WITHOUT_GPU(s);
  testing::LogCapture captured;
  struct Context {
    nimbrel_surface_t surface;
    std::atomic<int> calls{0};
  } context{s.surface};
  nimbrel_surface_set_output_tap(s.surface, &context, [](void* self, const std::uint8_t*, std::size_t) {
    Context& c = *static_cast<Context*>(self);
    ++c.calls;
    // Runs on the thread that is calling the tap. A removal that waited for the running call to
    // finish would never return here, so it is refused and logged.
    nimbrel_surface_set_output_tap(c.surface, nullptr, nullptr);
  });
  s.feed("one\r\n");
  ASSERT_TRUE(s.showsRow("one"));
  s.feed("two\r\n");
  ASSERT_TRUE(s.showsRow("two"));
  // One call for each of the two feeds: nothing was written to cat, so it prints nothing of its
  // own.
  EXPECT_EQ(context.calls, 2) << "still installed";
  EXPECT_THAT(captured.lines(),
              Contains(HasSubstr("error(embedded_window): output tap refused: called from inside the surface's own tap")));
  // From outside the tap the removal is accepted, and it must come before `context` goes out of
  // scope.
  nimbrel_surface_set_output_tap(s.surface, nullptr, nullptr);
}

}  // namespace
}  // namespace nimbrel::embed
