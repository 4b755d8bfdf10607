/*
 * Starts surfaces through CoreSurface::init with real child processes, an EGL device and a
 * headless layer, then checks what the child saw, what was drawn and what is left after teardown.
 * Each test calls begin for an app, passes options to init and ends with destroy. The child, the
 * io thread and the renderer run on their own, so results are polled with eventually, and frames
 * pass through a job queue that the test itself runs.
 */
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Arena.h"
#include "base/CoreVersion.h"
#include "base/TestWriters.h"
#include "font/SharedGridSet.h"
#include "platform/gpu/DeviceChoice.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/MainJobQueue.h"
#include "support/FontFixtures.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"
#include "surface/SurfaceParts.h"
#include "surface/TestSurface.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::surface {
namespace {

using namespace std::chrono_literals;
using termio::testing::eventually;


// How many of this process's threads have each of the surface's names.
int surfaceThreads() {
  // One total over the three names. Linux cuts a thread's name to 15 bytes, hence
  // "frame_completio".
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (const dirent* task = readdir(tasks)) {
    // A thread may end between the listing and this read; its file then gives no line and it is
    // not counted.
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && (name == "renderer" || name == "io" || name == "frame_completio")) ++count;
  }
  closedir(tasks);
  return count;
}

std::string plainText(CoreSurface& surface) {
  // The io side is handed this same mutex, so the screen cannot change while it is being
  // formatted.
  std::lock_guard lock(surface.renderer_state_mutex);
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &surface.terminal.screen();
  input::testing::StringWriter out;
  EXPECT_TRUE(formatter.format(out));
  return out.text;
}

// An app with the fixtures' fonts and a headless layer of 200 × 100 points.
class SurfaceInit : public ::testing::Test {
 protected:
  // The variables must be set before the device is opened. The first overwrites the caller's
  // value, the second keeps one already there.
  void SetUp() override {
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LP_NUM_THREADS", "2", 0);
    if (Result<platform::gpu::EglContext> device = platform::gpu::openChosenDevice(heapAllocator());
        !device && device.error() == Error::NoMetalDevice) {
      GTEST_SKIP() << "no usable EGL device";
    }
    layer.setGeometry({.width = 200, .height = 100});
  }

  // Must run before init, since app is null until then. A second call replaces the app, so
  // surfaces of the first must be gone.
  void begin(std::vector<std::string_view> arguments) {
    app = std::make_unique<TestApp>(std::move(arguments));
    app->app->core.font_grid_set = &grids;
  }

  CoreSurface::SurfaceOptions options(std::vector<std::string> command) {
    config::Command::Direct direct;
    // The words are copied into the fixture's arena because the vector ends with this call while
    // the command is still in use.
    for (const std::string& arg : command) EXPECT_TRUE(direct.args.append(arena, *config::copyText(arena, arg)));
    return {.layer = &layer, .userdata = nullptr, .content_scale = {}, .working_directory = {},
            .command = config::Command{direct}};
  }

  // The order matters: the catalog is built on the font system, the grids on the catalog and the
  // layer on the job queue. The app comes last and so is destroyed first, while the grids it
  // points to still exist.
  std::unique_ptr<platform::fonts::FontSystem> system_ = nimbrel::testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = nimbrel::testing::makeFontCatalog(*system_);
  font::SharedGridSet grids{heapAllocator(), *catalog_};
  renderer::generic::MainJobQueue jobs;
  renderer::generic::HeadlessLayer layer{heapAllocator(), jobs.queue()};
  config::Arena arena;
  std::unique_ptr<TestApp> app;
};

TEST_F(SurfaceInit, RunsItsChildShowsItsFramesAndStopsWithinABound) {
  for (const bool vsync : {true, false}) {
    SCOPED_TRACE(vsync);
    begin({vsync ? "--window-vsync=true" : "--window-vsync=false"});
    testing::CountingAllocator allocator;
    {
      Result<CoreSurface*> made = CoreSurface::init(allocator, *app->app, options({"printf", "hello"}));
      ASSERT_TRUE(made) << errorName(made.error());
      CoreSurface& surface = **made;
      EXPECT_EQ(surface.parts->display_link.has_value(), vsync) << "no display link without vsync";
      // A display id moves the link to that display's rate; without a link
      // it is passed over.
      app->app->core.display_rates.set(7, 144);
      ASSERT_NE(surface.renderer_mailbox->push(renderer::Message{.display_id = {.id = 7}},
                                               platform::PushMode::instant()),
                0u);
      ASSERT_TRUE(surface.renderer_wakeup->notify());
      if (vsync) {
        EXPECT_TRUE(eventually([&] { return surface.parts->display_link->currentRate() == 144; }));
      }
      EXPECT_THAT(app->app->core.surfaces(), ::testing::Contains(::testing::Field(&SurfaceEntry::surface, &surface)));

      const std::vector<nimbrel::testing::RecordedAction> limits =
          app->runtime.actionsTagged(NIMBREL_ACTION_RESERVED_22);
      ASSERT_EQ(limits.size(), 1u);
      EXPECT_EQ(limits[0].surface, surface.runtime.handle);
      // The payload is four packed 32-bit numbers: least width and height, then the maxima, with 0
      // for none. A cell of 8 × 16 gives 80, 64, 0, 0.
      std::uint32_t values[4];
      std::memcpy(values, limits[0].action.action.reserved_22.bytes, sizeof values);
      const font::Metrics& metrics = surface.font_grid.grid().metrics();
      EXPECT_THAT(values, ::testing::ElementsAre(10 * metrics.cell_width, 4 * metrics.cell_height, 0, 0));

      // Frames wait on the main queue, so each look first runs the pending jobs; without that no
      // frame would reach the layer.
      ASSERT_TRUE(eventually([&] {
        jobs.runPending();
        return layer.lastFrame() != nullptr && plainText(surface).starts_with("hello");
      })) << "the child's output is drawn and shown";
      const auto [width, height] = layer.pixelSize();
      EXPECT_EQ(layer.lastFrame()->width, width);
      EXPECT_EQ(layer.lastFrame()->height, height);

      // A full app mailbox does not hold the teardown up.
      const termio::SurfaceMessage present{.payload = {}, .tag = termio::SurfaceMessage::Tag::present_surface};
      while (app->app->core.mailbox.push({&surface, 0}, present, termio::PushMode::instant()) != 0) {
      }
      const auto started = std::chrono::steady_clock::now();
      // Called on its own to time it and to look at the parts before they are freed. destroy calls
      // deinit again, so it has to stand a second call.
      surface.deinit();
      EXPECT_LT(std::chrono::steady_clock::now() - started, 800ms);
      // The renderer thread freed the swap chain before it ended.
      renderer::generic::SwapChain& chain = surface.parts->renderer->presenter().swapChain();
      EXPECT_TRUE(chain.defunct);
      for (const renderer::generic::SwapFrame& frame : chain.frames) EXPECT_FALSE(frame.target);
      CoreSurface::destroy(&surface);
      EXPECT_TRUE(jobs.empty()) << "no frame outlives the surface on the main queue";
      while (app->app->core.mailbox.pop()) {
      }
    }
    // Checked once destroy has returned: the surface is unlisted, its threads have ended and its
    // allocator has nothing out.
    EXPECT_TRUE(app->app->core.surfaces().empty());
    EXPECT_EQ(surfaceThreads(), 0);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

// The child of a surface on an app that knows its resources folder: the
// terminal's type, identity and data folders, and bash's integration,
// injected as the command is detected. The child writes what it sees.
TEST_F(SurfaceInit, TheChildKnowsTheTerminalItsResourcesAndItsShellIntegration) {
  // sudo is switched on, no-path switches path off, and title is on without being named;
  // cursor:steady comes from the blink setting. Hence "cursor:steady,sudo,title" below.
  begin({"--shell-integration-features=sudo,no-path", "--cursor-style-blink=false"});
  nimbrel::testing::TemporaryDirectory dir;
  const std::string resources = dir / "share/nimbrel";
  std::filesystem::create_directories(resources + "/shell-integration/bash");
  std::ofstream(resources + "/shell-integration/bash/nimbrel.bash");
  app->app->resources_dir = resources;
  const std::vector<std::string> names = {"TERM", "COLORTERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION",
                                          "NIMBREL_RESOURCES_DIR", "TERMINFO", "NIMBREL_SHELL_FEATURES", "ENV",
                                          "NIMBREL_BASH_INJECT"};
  std::string script;
  // One line for each name, empty when unset, so the lines keep the order of names.
  for (const std::string& name : names) script += "printf '%s\\n' \"$" + name + "\"\n";
  // Written whole, then renamed: the test reads it only once complete.
  const std::string part = dir / "seen.part";
  // The stream is a temporary, closed at the end of the statement, so the script is written out
  // before bash starts.
  std::ofstream(dir / "seen.sh") << "{\n"
                                 << script << "} > " << part << " && mv " << part << " " << dir / "seen" << "\n";

  Result<CoreSurface*> made = CoreSurface::init(heapAllocator(), *app->app, options({"bash", dir / "seen.sh"}));
  ASSERT_TRUE(made) << errorName(made.error());
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir / "seen"); }));
  CoreSurface::destroy(*made);

  std::ifstream seen(dir / "seen");
  std::vector<std::string> values;
  for (std::string line; std::getline(seen, line);) values.push_back(line);
  EXPECT_THAT(values, ::testing::ElementsAre("xterm-nimbrel", "truecolor", "nimbrel", std::string(coreVersionString()),
                                             resources, dir / "share/terminfo", "cursor:steady,sudo,title",
                                             resources + "/shell-integration/bash/nimbrel.bash", "1"));
}

// The child starts before the renderer is built, on a terminal already
// of the surface's size: what it asks at once is the size it is shown in.
TEST_F(SurfaceInit, TheChildStartsOnTheSizeItsSurfaceShows) {
  // Padding can make the final grid smaller than the one init first gives the terminal, so a child
  // told the wrong one would print another size.
  begin({"--window-padding-x=6", "--window-padding-y=4"});
  Result<CoreSurface*> made = CoreSurface::init(heapAllocator(), *app->app, options({"sh", "-c", "stty size; sleep 30"}));
  ASSERT_TRUE(made) << errorName(made.error());
  CoreSurface& surface = **made;
  const GridSize grid = surface.grid();
  // stty prints rows before columns: 5 rows of 23 columns read "5 23".
  const std::string size = std::to_string(grid.rows) + " " + std::to_string(grid.columns);
  EXPECT_TRUE(eventually([&] { return plainText(surface).starts_with(size); })) << plainText(surface);
  CoreSurface::destroy(&surface);
}

// A prompt drawn at once, before the io thread took the surface's first
// size, is still there once it did: that size is the one the child was
// told, so nothing clears the prompt for a redraw the child never makes.
TEST_F(SurfaceInit, APromptDrawnBeforeTheFirstResizeStays) {
  begin({"--window-padding-x=6", "--window-padding-y=4"});
  // OSC 133;A marks the start of a prompt, which tells the terminal what a resize may clear.
  Result<CoreSurface*> made =
      CoreSurface::init(heapAllocator(), *app->app, options({"sh", "-c", "printf '\\033]133;A\\007$ '; sleep 30"}));
  ASSERT_TRUE(made) << errorName(made.error());
  CoreSurface& surface = **made;
  const GridSize grid = surface.grid();
  // This can hold from the start, since init resizes the terminal to the padded grid before
  // starting the child. The prompt is awaited first and looked at again afterwards.
  const auto sized = [&] {
    std::lock_guard lock(surface.renderer_state_mutex);
    return surface.terminal.cols == grid.columns && surface.terminal.rows == grid.rows;
  };
  EXPECT_TRUE(eventually([&] { return plainText(surface).starts_with("$"); })) << plainText(surface);
  EXPECT_TRUE(eventually(sized));
  EXPECT_TRUE(plainText(surface).starts_with("$")) << plainText(surface);
  CoreSurface::destroy(&surface);
}

TEST_F(SurfaceInit, EveryFailingAllocationUndoesWhatWasMade) {
  begin({"--window-vsync=true"});
  std::size_t attempts = 0;
  {
    // A failing point of 0 never fails, so this run counts the attempts of a successful start.
    testing::FailingAllocator counting(0);
    Result<CoreSurface*> made = CoreSurface::init(counting, *app->app, options({"true"}));
    ASSERT_TRUE(made) << errorName(made.error());
    // Read before destroy, so that teardown does not add to the loop's bound.
    attempts = counting.attempts();
    CoreSurface::destroy(*made);
  }
  // Each allocation in turn fails, with every one after it.
  for (std::size_t point = 1; point <= attempts; ++point) {
    SCOPED_TRACE(point);
    testing::FailingAllocator allocator(point, true);
    Result<CoreSurface*> made = CoreSurface::init(allocator, *app->app, options({"true"}));
    // A failure need not reach the result: a failed environment copy, for one, is only logged by
    // init. Both outcomes are allowed and must leave nothing behind.
    if (made) {
      CoreSurface::destroy(*made);
    } else {
      EXPECT_EQ(made.error(), Error::OutOfMemory);
    }
    EXPECT_TRUE(app->app->core.surfaces().empty());
    EXPECT_EQ(surfaceThreads(), 0);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::surface
