#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "font/EmbeddedFonts.h"
#include "renderer/TestGpu.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/MainJobQueue.h"
#include "renderer/generic/Renderer.h"
#include "support/FontFixtures.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::renderer::generic {
namespace {

using namespace std::chrono_literals;
using platform::gpu::Gl;
using termio::SurfaceMessage;
using Health = SurfaceMessage::RendererHealth;

constexpr font::DesiredSize size{.points = 12, .xdpi = 72, .ydpi = 72};

// The system's calls, counting the fences made; once armed, error query
// number `fail_at` (from 1) answers GL_OUT_OF_MEMORY.
class FaultyGl final : public Gl {
 public:
#define NIMBREL_GL_FORWARD(result, method, function, parameters, arguments) \
  result method parameters noexcept override {                              \
    return call<result>(#method, [&] { return platform::gpu::systemGl().method arguments; }); \
  }
  NIMBREL_GL_CALLS(NIMBREL_GL_FORWARD)
#undef NIMBREL_GL_FORWARD

  int fences = 0;
  int texture_uploads = 0;
  int fail_at = 0;

 private:
  template <class Result, class Real>
  Result call(std::string_view name, Real real) {
    if constexpr (std::is_same_v<Result, GLenum>) {
      if (name == "getError" && fail_at > 0 && --fail_at == 0) {
        real();
        return GL_OUT_OF_MEMORY;
      }
    }
    if (name == "fenceSync") ++fences;
    if (name == "texSubImage2D") ++texture_uploads;
    return real();
  }
};

// The main thread's queue: jobs wait until the test runs them.
class TestMainQueue : public MainJobQueue {
 public:
  // Runs what was posted until `done` holds, or for two seconds.
  void runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runPending();
      std::this_thread::sleep_for(1ms);
    }
  }
};

class DrawFrame : public testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto face = font::Face::initFromMemory(
        *fonts_, font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular), size);
    ASSERT_TRUE(face);
    const font::Metrics metrics = font::Metrics::calc(face->getMetrics());
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
    ASSERT_TRUE(collection.addFace(std::move(*face), {}));
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, metrics));
    grid_started_ = true;
    auto config = config::Config::makeDefault();
    ASSERT_TRUE(config);
    renderer_.emplace(heapAllocator(), grid_, *font::Shaper::init(heapAllocator(), {}), DerivedConfig::from(**config));
    auto term = terminal::Terminal::init(heapAllocator(), {.cols = 4, .rows = 2});
    ASSERT_TRUE(term);
    terminal_.emplace(std::move(*term));
    layer_.setGeometry({.width = 40, .height = 30, .scale = 1});
  }

  void TearDown() override {
    renderer_.reset();
    // Frames posted to the main thread and not yet shown are shown now, so
    // the layer frees them.
    main_.runPending();
    if (grid_started_) grid_.deinit(heapAllocator());
  }

  void start(std::span<const config::Path> custom_shaders = {}) {
    ASSERT_TRUE(renderer_->startPresenting({.gl = &faulty_,
                                            .context = &context(),
                                            .layer = &layer_,
                                            .mailbox = &mailbox_,
                                            .custom_shaders = custom_shaders}));
  }

  // New output, taken into the renderer's cells.
  void print(std::string_view bytes) {
    terminal::TerminalStream stream{terminal::StreamHandler(*terminal_)};
    stream.nextSlice(bytes);
    ASSERT_TRUE(renderer_->snapshot().update(*terminal_));
    ASSERT_TRUE(renderer_->rebuildCells(std::nullopt, CursorStyle::block, false, links_));
  }

  // Waits until `count` frames were shown, running the main thread's jobs.
  void waitShown(std::uint64_t count) {
    main_.runUntil([&] { return layer_.shownCount() >= count; });
  }

  std::vector<SurfaceMessage> takeMessages() {
    std::vector<SurfaceMessage> messages;
    while (auto message = mailbox_.pop()) messages.push_back(message->payload.surface_message.message);
    return messages;
  }

  SwapChain& chain() { return renderer_->presenter().swapChain(); }
  // Until every frame's permit is back (the GPU is done with them), or two
  // seconds.
  void waitAllPermitsBack() {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (chain().in_flight.freeFrames() < SwapChain::frame_count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
  }

  std::unique_ptr<platform::fonts::FontSystem> fonts_ = nimbrel::testing::makeFontSystem();
  font::SharedGrid grid_;
  bool grid_started_ = false;
  std::optional<terminal::Terminal> terminal_;
  LinkCellSet links_{heapAllocator()};
  std::optional<Renderer> renderer_;
  FaultyGl faulty_;
  TestMainQueue main_;
  nimbrel::testing::CountingAllocator layer_memory_;
  HeadlessLayer layer_{layer_memory_, main_.queue()};
  termio::AppMailbox mailbox_{{}};
};

TEST_F(DrawFrame, ALayerWithoutPixelsTakesNoPermit) {
  start();
  print("ab");
  // With every permit taken, a draw that waited for one would never return.
  std::vector<platform::FrameSemaphore::Frame> taken;
  for (std::uint32_t i = 0; i < SwapChain::frame_count; ++i) taken.push_back(*chain().in_flight.wait());
  for (const auto& [width, height] : {std::pair{0.0, 30.0}, {40.0, 0.0}, {0.4, 30.0}}) {
    layer_.setGeometry({.width = width, .height = height, .scale = 1});
    EXPECT_TRUE(renderer_->drawFrame(true)) << width << " x " << height;
  }
  EXPECT_EQ(faulty_.fences, 0);
  for (const platform::FrameSemaphore::Frame frame : taken) chain().in_flight.post(frame);
}

TEST_F(DrawFrame, AnAsynchronousDrawWithNothingNewDrawsNothingButASynchronousOneDraws) {
  start();
  print("ab");
  ASSERT_TRUE(renderer_->drawFrame(false));
  waitShown(1);
  EXPECT_EQ(layer_.shownCount(), 1U);
  ASSERT_TRUE(renderer_->drawFrame(false));
  EXPECT_EQ(faulty_.fences, 1);
  ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_EQ(faulty_.fences, 2);
  // Shown before the synchronous draw returns.
  EXPECT_EQ(layer_.shownCount(), 2U);
  print("c");
  ASSERT_TRUE(renderer_->drawFrame(false));
  EXPECT_EQ(faulty_.fences, 3);
}

// With every frame held, a draw that may not wait returns at once and keeps
// its cells; the draw after a frame came back draws them.
TEST_F(DrawFrame, ADrawThatMayNotWaitLeavesItsCellsToTheNextWhenNoFrameIsFree) {
  start();
  std::vector<platform::FrameSemaphore::Frame> taken;
  for (std::uint32_t i = 0; i < SwapChain::frame_count; ++i) taken.push_back(*chain().in_flight.wait());
  print("ab");
  EXPECT_TRUE(renderer_->drawFrameIfFree());
  EXPECT_EQ(faulty_.fences, 0);
  EXPECT_TRUE(renderer_->cellsRebuilt());
  chain().in_flight.post(taken.back());
  taken.pop_back();
  EXPECT_TRUE(renderer_->drawFrameIfFree());
  EXPECT_EQ(faulty_.fences, 1);
  EXPECT_FALSE(renderer_->cellsRebuilt());
  waitShown(1);
  for (const platform::FrameSemaphore::Frame frame : taken) chain().in_flight.post(frame);
}

TEST_F(DrawFrame, EachFrameUploadsAnAtlasOnlyWhenItChanged) {
  start();
  print("ab");
  // The first draw of each frame uploads both atlases.
  for (std::uint32_t i = 0; i < SwapChain::frame_count; ++i) ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_EQ(faulty_.texture_uploads, 2 * int(SwapChain::frame_count));
  faulty_.texture_uploads = 0;
  ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_EQ(faulty_.texture_uploads, 0);
  // New glyphs change the grayscale atlas only.
  print("xyz");
  ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_EQ(faulty_.texture_uploads, 1);
}

// A main thread busy for several frames is left only the last of them; the
// others go at once rather than when it comes to them.
TEST_F(DrawFrame, WhileTheMainThreadIsBusyOnlyTheLastFrameWaitsForIt) {
  start();
  for (const std::string_view text : {"a", "b", "c", "d", "e"}) {
    print(text);
    ASSERT_TRUE(renderer_->drawFrame(false));
    waitAllPermitsBack();
  }
  // The picture waiting, the spare it replaced, and one being read back.
  const std::size_t frame_bytes = 40 * 30 * 4 + sizeof(HeadlessLayer::Frame);
  EXPECT_LE(layer_memory_.peak_bytes, 3 * frame_bytes);
  main_.runPending();
  EXPECT_EQ(layer_.shownCount(), 1u);
}

// Hidden, the renderer keeps nothing it drew; the first draw once shown,
// with nothing new, draws the screen as it was, atlases uploaded afresh.
TEST_F(DrawFrame, HiddenItGivesBackWhatItDrewAndTheFirstDrawOnceShownDrawsTheSameScreen) {
  start();
  print("ab");
  ASSERT_TRUE(renderer_->drawFrame(false));
  waitShown(1);
  ASSERT_NE(layer_.lastFrame(), nullptr);
  const std::vector<std::uint8_t> before(layer_.lastFrame()->rgba.begin(), layer_.lastFrame()->rgba.end());

  renderer_->releaseTargets();
  main_.runPending();
  EXPECT_EQ(layer_.lastFrame(), nullptr);
  EXPECT_TRUE(renderer_->presenter().completionParked());
  for (const SwapFrame& frame : chain().frames) {
    EXPECT_FALSE(frame.grayscale_atlas.texture.texture);
    EXPECT_FALSE(frame.color_atlas.texture.texture);
    EXPECT_FALSE(frame.cell_text.buffer);
    EXPECT_FALSE(frame.cell_bg.buffer);
    if (frame.target) {
      EXPECT_EQ(frame.target->width() * frame.target->height(), 1u);
    }
  }

  faulty_.texture_uploads = 0;
  ASSERT_TRUE(renderer_->drawFrame(false));
  waitShown(2);
  ASSERT_NE(layer_.lastFrame(), nullptr);
  EXPECT_EQ(faulty_.texture_uploads, 2);
  EXPECT_FALSE(renderer_->presenter().completionParked());
  EXPECT_TRUE(std::ranges::equal(layer_.lastFrame()->rgba, before));
}

TEST_F(DrawFrame, CustomShadersDrawEveryFrameWithTheirTimeAdvancing) {
  const nimbrel::testing::TemporaryDirectory directory;
  const std::string path = (directory.path() / "frame.glsl").string();
  // Green counts the frames; blue is 1 once any time has passed.
  std::ofstream(path) << "void mainImage(out vec4 c, in vec2 p) {\n"
                         "  c = vec4(0.0, float(iFrame) / 255.0, iTime > 0.0 ? 1.0 : 0.0, 1.0);\n}\n";
  const std::array shaders{config::Path{.path = path}};
  start(shaders);
  print("ab");
  std::vector<int> green;
  for (int frame = 1; frame <= 3; ++frame) {
    ASSERT_TRUE(renderer_->drawFrame(false));
    waitShown(frame);
    ASSERT_EQ(layer_.shownCount(), std::uint64_t(frame));
    const HeadlessLayer::Frame& shown = *layer_.lastFrame();
    green.push_back(shown.rgba[1]);
    if (frame > 1) {
      EXPECT_EQ(shown.rgba[2], 255);
    }
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(green, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(faulty_.fences, 3);
}

TEST_F(DrawFrame, AFrameOfAnOlderSizeIsDroppedAtPresent) {
  start();
  print("ab");
  ASSERT_TRUE(renderer_->drawFrame(false));
  // The live resize reaches the layer before the frame does: its permit is
  // back, and its present queued on the main thread, not yet run.
  waitAllPermitsBack();
  layer_.setGeometry({.width = 50, .height = 30, .scale = 1});
  main_.runPending();
  EXPECT_EQ(layer_.shownCount(), 0U);
  EXPECT_EQ(faulty_.fences, 1);
  ASSERT_TRUE(renderer_->drawFrame(false));
  waitShown(1);
  ASSERT_EQ(layer_.shownCount(), 1U);
  EXPECT_EQ(layer_.lastFrame()->width, 50U);
  EXPECT_EQ(layer_.lastFrame()->height, 30U);
}

TEST_F(DrawFrame, AQueuedFrameOlderThanTheOneShownIsDropped) {
  start();
  print("ab");
  ASSERT_TRUE(renderer_->drawFrame(false));
  // Its present waits on the main thread while a display request draws
  // and shows a newer frame.
  waitAllPermitsBack();
  print("c");
  ASSERT_TRUE(renderer_->drawFrame(true));
  ASSERT_EQ(layer_.shownCount(), 1U);
  const std::vector<std::uint8_t> newest(layer_.lastFrame()->rgba.begin(), layer_.lastFrame()->rgba.end());
  main_.runPending();
  EXPECT_EQ(layer_.shownCount(), 1U);
  EXPECT_TRUE(std::ranges::equal(layer_.lastFrame()->rgba, newest));
}

TEST_F(DrawFrame, TwoFailedFramesReportUnhealthyOnceAndTheNextGoodOneHealthyOnce) {
  start();
  print("ab");
  renderer_->presenter().injectFrameErrors(2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(renderer_->drawFrame(true));
  std::vector<Health> reports;
  for (const SurfaceMessage& message : takeMessages()) {
    if (message.tag == SurfaceMessage::Tag::renderer_health) reports.push_back(message.payload.renderer_health);
  }
  EXPECT_EQ(reports, (std::vector{Health::unhealthy, Health::healthy}));
  // Only the good frame was shown.
  EXPECT_EQ(layer_.shownCount(), 1U);
  EXPECT_EQ(chain().in_flight.freeFrames(), SwapChain::frame_count);
}

TEST_F(DrawFrame, ADefunctSwapChainFailsWithoutWaiting) {
  start();
  print("ab");
  // Teardown keeps every permit: a draw that waited would never return.
  renderer_->presenter().teardown();
  const Result<void> drawn = renderer_->drawFrame(true);
  ASSERT_FALSE(drawn);
  EXPECT_EQ(drawn.error(), Error::Defunct);
}

TEST_F(DrawFrame, APendingScrollbarReportGoesOutOnceTheMailboxHasRoom) {
  start();
  while (mailbox_.push({}, SurfaceMessage{.payload = {.none = {}}, .tag = SurfaceMessage::Tag::ring_bell},
                       platform::PushMode::instant()) != 0) {
  }
  {
    std::lock_guard lock(renderer_->presenter().drawLock());
    renderer_->frameUpdate().scrollbar = {.total = 100, .offset = 40, .len = 2};
    renderer_->frameUpdate().scrollbar_changed = true;
  }
  // Nothing new to draw: the report still goes with the early return.
  layer_.setGeometry({.width = 0, .height = 0, .scale = 1});
  ASSERT_TRUE(renderer_->drawFrame(false));
  ASSERT_TRUE(mailbox_.pop());
  ASSERT_TRUE(renderer_->drawFrame(false));
  ASSERT_TRUE(renderer_->drawFrame(false));
  int reports = 0;
  for (const SurfaceMessage& message : takeMessages()) {
    if (message.tag != SurfaceMessage::Tag::scrollbar) continue;
    ++reports;
    EXPECT_EQ(message.payload.scrollbar.total, 100U);
    EXPECT_EQ(message.payload.scrollbar.offset, 40U);
    EXPECT_EQ(message.payload.scrollbar.len, 2U);
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(DrawFrame, EveryFailureAfterThePermitGivesItBack) {
  start();
  print("ab");
  // Each run fails at the next error check, through the shader rebuild, the
  // targets, the uploads and the atlases, until a draw gets through.
  for (int fail_at = 1;; ++fail_at) {
    renderer_->presenter().requestShaderReload();
    faulty_.fail_at = fail_at;
    const bool drawn = renderer_->drawFrame(true).has_value();
    const std::uint32_t free = chain().in_flight.freeFrames();
    if (free != SwapChain::frame_count) {
      // Given back here, so that the teardown does not wait for it forever;
      // which frame comes back matters no more once the test failed.
      for (std::uint32_t i = free; i < SwapChain::frame_count; ++i) chain().in_flight.post(0);
      FAIL() << "a permit kept after failing at check " << fail_at;
    }
    if (drawn) {
      EXPECT_GT(fail_at, 3);
      break;
    }
    ASSERT_LT(fail_at, 500);
  }
}

// An image twice as wide as tall in a virtual placement of 2 × 2 cells,
// shown through four placeholder cells numbered by combining marks (a
// stand-in table of two): it fills the placement's width and is centred
// vertically, across the boundary of the two rows.
TEST_F(DrawFrame, AVirtualPlacementDrawsItsImageCentredAcrossItsCells) {
  start();
  static constexpr char32_t marks[] = {0x300, 0x301};
  renderer_->images().placeholder_diacritics = marks;
  const std::string cell = "\xf4\x8e\xbb\xae";
  const std::string row0 = "\xcc\x80", row1 = "\xcc\x81";  // also the columns
  print("\x1b_Ga=T,U=1,q=2,f=24,s=2,v=1,c=2,r=2,i=1;/wAA/wAA\x1b\\\x1b[H\x1b[38;5;1m" + cell + row0 + row0 + cell +
        row0 + row1 + "\r\n" + cell + row1 + row0 + cell + row1 + row1);
  const font::Metrics& metrics = grid_.metrics();
  renderer_->images().prepKittyGraphics(heapAllocator(), *terminal_, renderer_->snapshot().rowList(),
                                        metrics.cell_width, metrics.cell_height);
  ASSERT_EQ(renderer_->images().kittyPlacements().size(), 2U);
  ASSERT_TRUE(renderer_->drawFrame(true));
  const HeadlessLayer::Frame& shown = *layer_.lastFrame();

  const auto& padding = renderer_->uniforms().grid_padding;  // top, right, bottom, left
  const std::uint32_t boundary = std::uint32_t(padding[0]) + metrics.cell_height;
  const std::uint32_t half = metrics.cell_width / 2;  // half the image's height on screen
  for (const std::uint32_t x : {std::uint32_t(padding[3]) + 1, std::uint32_t(padding[3]) + 2 * metrics.cell_width - 2}) {
    std::vector<std::uint32_t> red_rows;
    for (std::uint32_t y = 0; y < shown.height; ++y) {
      const std::uint8_t* pixel = &shown.rgba[(std::size_t(y) * shown.width + x) * 4];
      if (pixel[0] > 250 && pixel[1] < 5 && pixel[2] < 5) red_rows.push_back(y);
    }
    SCOPED_TRACE(x);
    ASSERT_FALSE(red_rows.empty());
    EXPECT_NEAR(double(red_rows.size()), 2.0 * half, 1.0);
    EXPECT_NEAR(double(red_rows.front()), double(boundary - half), 1.0) << "in the first row's lower half";
    EXPECT_NEAR(double(red_rows.back() + 1), double(boundary + half), 1.0) << "in the second row's upper half";
    EXPECT_EQ(red_rows.back() - red_rows.front() + 1, red_rows.size()) << "one band";
  }
}

}  // namespace
}  // namespace nimbrel::renderer::generic
