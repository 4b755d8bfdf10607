/*
 * Checks how drawn frames reach a host, through textures it must give back or through pixels read
 * back for a headless one. Frames are queued as jobs for the host's main thread, and the tests run
 * those jobs by hand, which lets them hold a frame in the queue while they resize or free the
 * surface. A texture stays held until the test releases it, and the renderer can only draw into a
 * free one. The fake hosts count presents and faults, and keep what was shown.
 */
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "embed/TestHosts.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using namespace std::chrono_literals;
using termio::testing::eventually;
using testing::FakePixelHost;
using testing::FakeTextureHost;

// Green cells on a screen without padding, so that cell centres are known,
// and a cursor that draws no frames of its own.
const std::vector<std::string_view> still_screen = {"--palette=2=#10c020", "--window-padding-x=0",
                                                    "--window-padding-y=0", "--cursor-style-blink=false"};
// The same colour as palette entry 2 above, #10c020, fully opaque.
constexpr std::array<std::uint8_t, 4> green{0x10, 0xc0, 0x20, 0xff};

// The options carry the pointer, not a copy of the record.
nimbrel_surface_config_s onHost(const nimbrel_platform_linux_s* host) {
  nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
  options.platform_tag = NIMBREL_PLATFORM_LINUX;
  options.platform.linux_host = host;
  return options;
}

void feed(nimbrel_surface_t surface, std::string_view bytes) {
  // A fatal assertion in a helper ends only the helper; the calling test goes on.
  ASSERT_TRUE(nimbrel_surface_feed_output(surface, bytes.data(), bytes.size()));
}

// The pixel at the centre of cell `column` of the first row.
std::array<std::uint8_t, 4> cellCentre(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                       const nimbrel_surface_size_s& size, std::uint32_t column) {
  // Four bytes a pixel, rows without gaps. With cells of 10 by 20 pixels and an image 64 wide,
  // column 2 gives x = 25 and row 10, so the offset is (10 * 64 + 25) * 4 = 2660.
  const std::size_t x = column * size.cell_width_px + size.cell_width_px / 2;
  const std::size_t at = (std::size_t{size.cell_height_px / 2} * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

class SurfaceHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::gpuMissing() || !host_.ready()) GTEST_SKIP() << "no usable EGL device";
  }
  void TearDown() override {
    // The surface goes first, while its app still exists; then the jobs it left in the queue run,
    // and last the held textures are given back.
    if (surface_ != nullptr) nimbrel_surface_free(surface_);
    host_.runJobs();
    host_.releaseAll();
  }

  void make() {
    app_.emplace(still_screen);
    const nimbrel_surface_config_s options = onHost(host_.record());
    surface_ = nimbrel_surface_new(app_->app, &options);
    ASSERT_NE(surface_, nullptr);
    nimbrel_surface_set_size(surface_, 64, 32);
  }
  // Runs the host's main queue until it was shown `count` frames in all.
  bool shownUpTo(std::uint64_t count, std::chrono::milliseconds bound = 5s) {
    // The count is a total since the host was made, not since this call. Frames arrive only
    // because each poll runs the host's jobs, so a test that wants one left waiting must not use
    // this.
    return eventually(
        [&] {
          host_.runJobs();
          nimbrel_app_tick(app_->app);
          return host_.presents() >= count;
        },
        bound);
  }
  // Has the renderer draw one more frame: new output.
  void changeScreen() { feed(surface_, "x"); }

  // Declared before the app, so it is destroyed after it.
  FakeTextureHost host_;
  std::optional<testing::InterfaceApp> app_;
  nimbrel_surface_t surface_ = nullptr;
};

TEST_F(SurfaceHosts, TheTextureShownEqualsTheHeadlessReadBackOfTheSameScreen) {
  make();
  FakePixelHost pixels;
  nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
  options.platform.headless_host = pixels.record();
  const nimbrel_surface_t headless = nimbrel_surface_new(app_->app, &options);
  ASSERT_NE(headless, nullptr);
  nimbrel_surface_set_size(headless, 64, 32);
  const nimbrel_surface_size_s size = nimbrel_surface_size(surface_);
  // The colour is looked for in four cells, which must all lie on the first row.
  ASSERT_GE(size.columns, 4);
  // Spaces with background colour 2 fill whole cells, so no glyph can cover a centre. The reset
  // keeps the colour from later output.
  for (const nimbrel_surface_t surface : {surface_, headless}) feed(surface, "\x1b[42m    \x1b[0m");

  const auto greenAtFourCells = [&](const std::vector<std::uint8_t>& rgba, std::uint32_t width) {
    for (std::uint32_t column = 0; column < 4; ++column) {
      if (cellCentre(rgba, width, size, column) != green) return false;
    }
    return true;
  };
  EXPECT_TRUE(eventually([&] {
    host_.runJobs();
    pixels.runJobs();
    nimbrel_app_tick(app_->app);
    while (host_.held().size() > 1) host_.release(0);
    // Only the newest texture is kept, so that the renderer has free ones to go on with until the
    // fed cells appear. An early frame without them just fails this poll.
    const bool texture = !host_.held().empty() && greenAtFourCells(host_.read(host_.held().back(), 64, 32), 64);
    const bool read_back = !pixels.shown().empty() && greenAtFourCells(pixels.shown().back().rgba, 64);
    return texture && read_back;
  })) << "the palette green at the first four cell centres in both";
  ASSERT_FALSE(pixels.shown().empty());
  EXPECT_TRUE(pixels.shown().back().on_main);
  EXPECT_EQ(pixels.shown().back().width, 64u);
  EXPECT_TRUE(host_.onMainThreadOnly());
  nimbrel_surface_free(headless);
  // Runs what the freed surface may have left in the queue while the pixel host still exists.
  pixels.runJobs();
}

// The host keeps a shown frame and a pending one: a new frame replaces the
// pending one, released at once; a paint shows the pending one and
// releases the one shown before.
TEST_F(SurfaceHosts, AFrameIsNeverDrawnIntoATextureTheHostHolds) {
  make();
  for (std::uint64_t frame = 1; frame <= 24; ++frame) {
    changeScreen();
    ASSERT_TRUE(shownUpTo(frame)) << "frame " << frame;
    // With one frame per change, the third leaves frames 1, 2 and 3 held. Position 1 is the
    // pending frame 2, which goes back, leaving 1 and 3; the paint on the next line releases 1.
    // Textures thus come back out of order, and the renderer has to pick the one that is free.
    if (host_.held().size() == 3) host_.release(1);
    if (frame % 3 == 0 && host_.held().size() >= 2) host_.release(0);
  }
  EXPECT_EQ(host_.faults(), 0u) << "a frame came in a texture still held, or out of order";
  EXPECT_TRUE(host_.onMainThreadOnly());
}

TEST_F(SurfaceHosts, AHostThatNeverReleasesStopsTheRendererAtThreeFramesUntilItReleasesOne) {
  make();
  for (std::uint64_t frame = 1; frame <= 3; ++frame) {
    changeScreen();
    ASSERT_TRUE(shownUpTo(frame));
  }
  changeScreen();
  // A short bound, as this wait is meant to run out.
  EXPECT_FALSE(shownUpTo(4, 300ms)) << "a fourth frame without a free target";
  EXPECT_EQ(host_.presents(), 3u);
  // Gives back the middle one of the three, so the renderer can't count on the oldest being free
  // first.
  host_.release(1);
  changeScreen();
  EXPECT_TRUE(shownUpTo(4));
  EXPECT_EQ(host_.faults(), 0u);
}

TEST_F(SurfaceHosts, FreeingTheSurfaceNeverWaitsForFramesTheHostHolds) {
  make();
  for (std::uint64_t frame = 1; frame <= 2; ++frame) {
    changeScreen();
    ASSERT_TRUE(shownUpTo(frame));
  }
  changeScreen();
  // Ticks the app but does not run the host's jobs, so the third frame stays in the queue when the
  // surface is freed.
  ASSERT_TRUE(eventually([&] {
    nimbrel_app_tick(app_->app);
    return host_.jobs().waiting() > 0;
  })) << "a present job waits in the host's queue";
  const std::uint64_t shown = host_.presents();
  const auto started = std::chrono::steady_clock::now();
  // The exchange leaves null in the member, so that TearDown does not free the surface again.
  nimbrel_surface_free(std::exchange(surface_, nullptr));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 800ms);
  // The job finds nothing to show, and the frames go back to a freed surface.
  host_.runJobs();
  EXPECT_EQ(host_.presents(), shown);
  host_.releaseAll();
}

TEST(HeadlessHost, ShowsEachFrameOnItsMainThreadAndDropsOneOfAnOldSize) {
  if (testing::gpuMissing()) GTEST_SKIP() << "no usable EGL device";
  testing::InterfaceApp app(still_screen);
  FakePixelHost host;
  nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
  options.platform.headless_host = host.record();
  const nimbrel_surface_t surface = nimbrel_surface_new(app.app, &options);
  ASSERT_NE(surface, nullptr);
  nimbrel_surface_set_size(surface, 40, 20);
  feed(surface, "a");
  ASSERT_TRUE(eventually([&] {
    host.runJobs();
    nimbrel_app_tick(app.app);
    // A surface is 800 by 600 until told otherwise, so frames of another width may come first; the
    // wait is for one of the new size.
    return !host.shown().empty() && host.shown().back().width == 40;
  }));
  EXPECT_TRUE(host.shown().back().on_main);
  EXPECT_EQ(host.shown().back().height, 20u);

  // Frames drawn at 40 x 20 still wait when the size changes: none is shown.
  const std::size_t before = host.shown().size();
  feed(surface, "b");
  // Polls without running the jobs, which keeps the frame of the old size waiting until after the
  // resize.
  ASSERT_TRUE(eventually([&] { return host.jobs().waiting() > 0; }));
  nimbrel_surface_set_size(surface, 48, 24);
  host.runJobs();
  // Passes as well when nothing new was shown. What matters is that no frame 40 pixels wide gets
  // through after the change.
  for (std::size_t i = before; i < host.shown().size(); ++i) EXPECT_EQ(host.shown()[i].width, 48u);
  nimbrel_surface_free(surface);
  host.runJobs();
}

}  // namespace
}  // namespace nimbrel::embed
