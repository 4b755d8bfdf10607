/*
 * Draws small terminals into headless layers and judges the renderer by the pixels shown, its
 * uniforms and its swap chain. A test builds the renderer and its adapter and prints to the
 * terminal; then it either starts the thread and sends it messages, or calls the renderer
 * directly. Finished frames pass through the ShownFrames queue, where a test waits for one whose
 * green run has the wanted place and length. Once the thread runs, the terminal, the shown frame
 * and the swap chain's targets are each touched under their own lock.
 */
#include "renderer/generic/ThreadAdapter.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "renderer/TestFontGrid.h"
#include "renderer/TestGpu.h"
#include "renderer/generic/HeadlessLayer.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::renderer::generic {
namespace {

using namespace std::chrono_literals;

// The default configuration with the given "key = value" settings.
DerivedConfig configWith(std::initializer_list<std::pair<const char*, const char*>> settings) {
  auto config = config::Config::makeDefault();
  EXPECT_TRUE(config);
  // A setting that does not parse fails the test under its key, and the remaining ones are still
  // applied.
  for (const auto& [key, value] : settings) EXPECT_TRUE((*config)->parseField(key, value)) << key;
  return DerivedConfig::from(**config);
}

// One cell of pure green at the top left, then the cursor.
constexpr std::string_view green_cell = "\x1b[48;2;0;255;0m \x1b[0m";
// The same drawn as a glyph: a full block, from the grid's atlas.
constexpr std::string_view green_block = "\x1b[38;2;0;255;0m\u2588\x1b[0m";

// Only exact green counts, so a blended pixel ends a run. Alpha is not looked at.
bool isGreen(const std::uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0; }

// Where the green pixels of row `y` start and how many follow, from the
// first green one.
struct GreenRun {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  bool operator==(const GreenRun&) const = default;
};
// Green in pixels 11 to 18 gives {11, 8}. A row below the frame gives {0, 0}, and a row without
// green gives the frame's width as its start, so a test for a blank row must look at the length
// alone.
GreenRun greenRun(const HeadlessLayer::Frame& frame, std::uint32_t y) {
  GreenRun run;
  if (y >= frame.height) return run;
  // Rows are packed at four bytes a pixel; the offset is computed as size_t so that the product
  // does not wrap at 32 bits.
  const std::uint8_t* row = &frame.rgba[std::size_t{y} * frame.width * 4];
  std::uint32_t x = 0;
  while (x < frame.width && !isGreen(row + x * 4)) ++x;
  run.start = x;
  while (x < frame.width && isGreen(row + x * 4)) ++x, ++run.length;
  return run;
}

// Shows each frame as soon as it is complete, on the completion thread,
// under the lock the test reads the shown frame with.
class ShownFrames {
 public:
  // The queue holds a bare pointer to this object, which must therefore outlive the layer posting
  // to it. In the fixture and in Pane it is declared before the layer, and so is destroyed after
  // it.
  MainQueue queue() { return {.post = &ShownFrames::post, .userdata = this}; }

  // Waits up to two seconds for a shown frame that `good` accepts.
  bool waitFor(const HeadlessLayer& layer, const std::function<bool(const HeadlessLayer::Frame&)>& good) {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait, so a frame shown before the call counts too.
    // The lock is held whenever `good` runs, which keeps the frame from being replaced while its
    // pixels are read.
    return changed_.wait_for(lock, 2s, [&] { return layer.lastFrame() != nullptr && good(*layer.lastFrame()); });
  }

 private:
  static void post(void* self, void (*job)(void*), void* data) {
    auto& frames = *static_cast<ShownFrames*>(self);
    {
      // The job runs here, on the posting thread, and a waiter sees its frame complete or not at
      // all. The mutex is not recursive: a job that posted to this queue again would deadlock.
      std::lock_guard lock(frames.mutex_);
      job(data);
    }
    frames.changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
};

// A renderer drawing a 4 × 2 terminal into a headless layer, driven by its
// thread or, before that starts, by the test.
class RendererOnItsThread : public testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    // A skip or a fatal failure in the base's SetUp returns only from that function, so it has to
    // be checked for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    auto term = terminal::Terminal::init(heapAllocator(), {.cols = 4, .rows = 2});
    ASSERT_TRUE(term);
    terminal_.emplace(std::move(*term));
    // The terminal must be in its final place first, since the state is built from the object
    // inside the optional and from the mutex that guards it.
    state_.emplace(State{.mutex = terminal_mutex_, .terminal = *terminal_, .preedit = {}, .mouse = {}});
    layer_.setGeometry({.width = 160, .height = 90, .scale = 1});
  }

  void TearDown() override {
    // Null when the test drove the renderer itself or ended before startThread.
    if (thread_ != nullptr) {
      // The thread uses the adapter and the renderer, so it is joined before either is destroyed.
      thread_->stopAndJoin();
      thread_->destroy();
      // startThread released the context from this thread; it is made current again for the
      // renderer's destruction.
      ASSERT_TRUE(context().egl().makeCurrent());
    }
    adapter_.reset();
    renderer_.reset();
  }

  // The renderer and its shaper share `allocator`, so a switched one can make both fail.
  // Presenting starts before the adapter is made, as the adapter requires.
  void build(Allocator& allocator, const DerivedConfig& config = configWith({})) {
    renderer_.emplace(allocator, small_.grid, *font::Shaper::init(allocator, {}), config);
    ASSERT_TRUE(renderer_->startPresenting({.gl = &gl(), .context = &context(), .layer = &layer_, .custom_shaders = {}}));
    adapter_.emplace(*renderer_, *state_);
  }

  void print(std::string_view bytes) {
    // The renderer thread reads the terminal under this same mutex, through the shared state.
    std::lock_guard lock(terminal_mutex_);
    // The stream lives for one call, so an escape sequence must not be split between two prints.
    terminal::TerminalStream stream{terminal::StreamHandler(*terminal_)};
    stream.nextSlice(bytes);
  }

  // The renderer's context goes to its thread.
  void startThread() {
    // A context can be current on only one thread at a time, so it is let go before the other
    // thread can ask for it.
    context().egl().releaseCurrent();
    thread_ = *Thread::create(heapAllocator(), {.renderer = &*adapter_, .mailbox = &mailbox_});
    ASSERT_TRUE(thread_->spawn());
  }

  void send(const Message& message) {
    // Queueing the message and waking the thread are separate steps, in this order, so that the
    // message is there when the thread looks.
    ASSERT_NE(mailbox_.push(message, platform::PushMode::forever()), 0u);
    ASSERT_TRUE(thread_->notifyWakeup());
  }

  // Waits for a frame whose green run on row `y` is `expected`, and with
  // no green on `blank_row`.
  void expectGreenRun(std::uint32_t y, GreenRun expected, std::optional<std::uint32_t> blank_row = std::nullopt) {
    // Keeps the run of the last frame examined for the failure message. The condition runs on this
    // thread, inside waitFor, so reading it afterwards needs no lock.
    std::optional<GreenRun> last;
    const bool seen = shown_.waitFor(layer_, [&](const HeadlessLayer::Frame& frame) {
      last = greenRun(frame, y);
      return *last == expected && (!blank_row || greenRun(frame, *blank_row).length == 0);
    });
    EXPECT_TRUE(seen) << "wanted green from x " << expected.start << " for " << expected.length << " pixels; last seen "
                      << (last ? std::to_string(last->start) + " for " + std::to_string(last->length) : "no frame");
  }

  const font::Metrics& smallMetrics() const { return small_.grid.metrics(); }
  const font::Metrics& largeMetrics() const { return large_.grid.metrics(); }

  // One font at two sizes, so that a change of grid shows in the width of a cell.
  testing::TestFontGrid small_{{font::EmbeddedFont::jetbrains_mono_regular}, 12};
  testing::TestFontGrid large_{{font::EmbeddedFont::jetbrains_mono_regular}, 24};
  std::mutex terminal_mutex_;
  std::optional<terminal::Terminal> terminal_;
  std::optional<State> state_;
  ShownFrames shown_;
  HeadlessLayer layer_{heapAllocator(), shown_.queue()};
  // For a renderer whose allocations fail on demand.
  nimbrel::testing::SwitchedAllocator switched_;
  std::optional<Renderer> renderer_;
  std::optional<ThreadAdapter> adapter_;
  Mailbox mailbox_;
  Thread* thread_ = nullptr;
};

TEST_F(RendererOnItsThread, DrawsTheFirstFrameWithNoOutsideMessage) {
  build(heapAllocator());
  // Printed before the thread exists, and no message follows, so the frame has to come from the
  // thread's own start.
  print(green_cell);
  startThread();
  expectGreenRun(smallMetrics().cell_height / 2, {0, smallMetrics().cell_width});
}

TEST_F(RendererOnItsThread, ANewFontGridRedrawsAtItsCellSize) {
  build(heapAllocator());
  // A glyph rather than a background: the second wait then needs the new grid's atlas as well as
  // its cell size.
  print(green_block);
  startThread();
  // With equal widths the second wait could accept a frame still drawn with the old grid.
  ASSERT_LT(smallMetrics().cell_width, largeMetrics().cell_width);
  expectGreenRun(smallMetrics().cell_height / 2, {0, smallMetrics().cell_width});
  send(Message{.font_grid = {.grid = &large_.grid, .old_grid = {}}});
  expectGreenRun(largeMetrics().cell_height / 2, {0, largeMetrics().cell_width});
}

TEST_F(RendererOnItsThread, AResizeMovesTheGridByItsPadding) {
  build(heapAllocator());
  print(green_cell);
  startThread();
  const std::uint32_t top = 7, left = 11;
  send(Message{.resize = {.size = {.padding_top = top, .padding_left = left}}});
  const font::Metrics& metrics = smallMetrics();
  // With 7 rows of padding, row 6 is the last above the grid and must hold no green, while the
  // cell's middle row starts its run at x 11.
  expectGreenRun(top + metrics.cell_height / 2, {left, metrics.cell_width}, top - 1);
}

TEST_F(RendererOnItsThread, HidingShrinksEveryTargetToOnePixel) {
  build(heapAllocator());
  print(green_cell);
  startThread();
  // Waits until something has been drawn: a frame without a target passes the check below, so
  // hiding before the first draw could prove nothing.
  expectGreenRun(smallMetrics().cell_height / 2, {0, smallMetrics().cell_width});
  send(Message{.flag = {Message::Tag::visible, false}});
  SwapChain& chain = renderer_->presenter().swapChain();
  const auto shrunk = [&] {
    // The renderer thread may be replacing targets, so they are read under the draw lock.
    std::lock_guard lock(renderer_->presenter().drawLock());
    for (const SwapFrame& frame : chain.frames) {
      if (frame.target && (frame.target->width() != 1 || frame.target->height() != 1)) return false;
    }
    // All permits must be back too, so that no frame is still in flight.
    return chain.in_flight.freeFrames() == SwapChain::frame_count;
  };
  // Nothing signals the shrinking, so it is polled for up to two seconds.
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!shrunk() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(shrunk());
}

TEST_F(RendererOnItsThread, AConfigurationWhoseShaperCannotBeMadeKeepsTheOldOne) {
  nimbrel::testing::SwitchedAllocator& allocator = switched_;
  build(allocator);
  // Both settings differ from the defaults, so a change applied only in part would show in the
  // features or in the contrast.
  const DerivedConfig next = configWith({{"font-feature", "-calt"}, {"minimum-contrast", "3"}});
  // Allocations fail for this one call only. The switch goes back before the first assertion,
  // which could otherwise leave the test with it still on.
  allocator.failing = true;
  const Result<void> changed = renderer_->changeConfig(next);
  allocator.failing = false;
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error(), Error::OutOfMemory);
  EXPECT_TRUE(renderer_->config().font_features.empty());
  EXPECT_EQ(renderer_->uniforms().min_contrast, 1.0f);

  // The old shaper still shapes: the cell is drawn.
  print(green_cell);
  {
    std::lock_guard lock(terminal_mutex_);
    ASSERT_TRUE(renderer_->snapshot().update(*terminal_));
  }
  LinkCellSet links(allocator);
  // No thread runs in this test, so it takes the steps itself: snapshot, cells, draw. The draw is
  // synchronous, and its frame is read straight afterwards without waiting.
  ASSERT_TRUE(renderer_->rebuildCells(std::nullopt, CursorStyle::block, false, links));
  ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_EQ(greenRun(*layer_.lastFrame(), smallMetrics().cell_height / 2), (GreenRun{0, smallMetrics().cell_width}));

  // The same configuration takes effect once memory is there, so the failed attempt left nothing
  // in its way.
  ASSERT_TRUE(renderer_->changeConfig(next));
  EXPECT_EQ(renderer_->config().font_features, std::vector<std::string>{"-calt"});
  EXPECT_EQ(renderer_->uniforms().min_contrast, 3.0f);
}

// Each setting's uniforms, and whether the targets are made again.
TEST_F(RendererOnItsThread, AConfigurationSetsItsUniformsAndANewBlendingRemakesTheTargets) {
  struct Case {
    const char* blending;
    const char* colorspace;
    bool linear_blending;
    bool linear_correction;
    bool display_p3;
  };
  // The order matters, as each case is compared with the one before. From the initial native, the
  // target generation rises by 0, 1, 1 and 0: the last case changes only the colour space, which
  // keeps the targets.
  const Case cases[] = {
      {"native", "srgb", false, false, false},
      {"linear", "display-p3", true, false, true},
      {"linear-corrected", "srgb", true, true, false},
      {"linear-corrected", "display-p3", true, true, true},
  };
  build(heapAllocator());
  std::uint64_t generation = renderer_->presenter().swapChain().target_generation;
  const char* blending = "native";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.blending) + " " + c.colorspace);
    ASSERT_TRUE(renderer_->changeConfig(configWith({{"alpha-blending", c.blending},
                                                    {"window-colorspace", c.colorspace}})));
    const Uniforms& uniforms = renderer_->uniforms();
    EXPECT_EQ(uniforms.use_linear_blending, c.linear_blending);
    EXPECT_EQ(uniforms.use_linear_correction, c.linear_correction);
    EXPECT_EQ(uniforms.use_display_p3, c.display_p3);
    // Compared as string_view, since comparing the pointers would compare addresses and not text.
    const bool blending_changed = std::string_view(blending) != c.blending;
    EXPECT_EQ(renderer_->presenter().swapChain().target_generation, generation + (blending_changed ? 1 : 0));
    generation = renderer_->presenter().swapChain().target_generation;
    blending = c.blending;
    // The shaders for the new blending are built, and draw.
    EXPECT_TRUE(renderer_->drawFrame(true));
  }
}

// The renderer thread starts animating at once: it asks before the next draw
// builds the shaders.
TEST_F(RendererOnItsThread, NewCustomShadersCountAsLoadedBeforeTheDrawThatBuildsThem) {
  const nimbrel::testing::TemporaryDirectory directory;
  const std::string path = (directory.path() / "blue.glsl").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // configuration names it.
  std::ofstream(path) << "void mainImage(out vec4 c, in vec2 p) { c = vec4(0.0, 0.0, 1.0, 1.0); }\n";
  build(heapAllocator());
  ASSERT_FALSE(renderer_->hasCustomShaders());

  ASSERT_TRUE(renderer_->changeConfig(configWith({{"custom-shader", path.c_str()}})));
  EXPECT_TRUE(renderer_->hasCustomShaders());
  ASSERT_TRUE(renderer_->drawFrame(true));
  EXPECT_TRUE(renderer_->hasCustomShaders());
  const HeadlessLayer::Frame& shown = *layer_.lastFrame();
  // The shader paints every pixel blue whatever the terminal shows, so a single pixel tells
  // whether it ran.
  EXPECT_EQ(testing::pixelAt({shown.rgba.begin(), shown.rgba.end()}, shown.width, 5, 5),
            (std::vector<int>{0, 0, 255, 255}));

  ASSERT_TRUE(renderer_->changeConfig(configWith({})));
  EXPECT_FALSE(renderer_->hasCustomShaders());
}

// Panes drawing at once, each on its renderer thread, all in the one render
// context: each frame shows its own pane's screen, never another's.
TEST_F(RendererOnItsThread, PanesOnTheirThreadsDrawTheirOwnScreensInOneContext) {
  // The mutexes make a Pane impossible to copy or move, so the array's panes are filled in place
  // and the pointers to their members stay valid.
  struct Pane {
    std::mutex terminal_mutex;
    std::optional<terminal::Terminal> terminal;
    std::optional<State> state;
    ShownFrames shown;
    HeadlessLayer layer{heapAllocator(), shown.queue()};
    std::optional<Renderer> renderer;
    std::optional<ThreadAdapter> adapter;
    Mailbox mailbox;
    Thread* thread = nullptr;
  };
  constexpr std::uint32_t pane_count = 4;
  constexpr std::uint32_t rounds = 20;
  std::array<Pane, pane_count> panes;
  // Pane i shows its green cell in column i.
  for (std::uint32_t i = 0; i < pane_count; ++i) {
    Pane& pane = panes[i];
    pane.terminal.emplace(*terminal::Terminal::init(heapAllocator(), {.cols = pane_count, .rows = 2}));
    pane.state.emplace(State{.mutex = pane.terminal_mutex, .terminal = *pane.terminal, .preedit = {}, .mouse = {}});
    terminal::TerminalStream stream{terminal::StreamHandler(*pane.terminal)};
    // Columns count from 1 in this sequence: pane 2 sends "1;3H" and its cell lands in column 2.
    stream.nextSlice("\x1b[1;" + std::to_string(i + 1) + "H");
    stream.nextSlice(green_cell);
    // The cursor out of the way, on the second row.
    stream.nextSlice("\x1b[2;1H");
    pane.layer.setGeometry({.width = 160, .height = 90, .scale = 1});
    pane.renderer.emplace(heapAllocator(), small_.grid, *font::Shaper::init(heapAllocator(), {}), configWith({}));
    ASSERT_TRUE(pane.renderer->startPresenting(
        {.gl = &gl(), .context = &context(), .layer = &pane.layer, .custom_shaders = {}}));
    pane.adapter.emplace(*pane.renderer, *pane.state);
  }
  // One shader set serves them all.
  for (Pane& pane : panes) EXPECT_EQ(pane.renderer->presenter().shaders(), panes[0].renderer->presenter().shaders());
  context().egl().releaseCurrent();
  for (Pane& pane : panes) {
    pane.thread = *Thread::create(heapAllocator(), {.renderer = &*pane.adapter, .mailbox = &pane.mailbox});
    ASSERT_TRUE(pane.thread->spawn());
  }
  // Round by round every pane moves its grid a pixel right, so that all of
  // them keep drawing while the others do.
  for (std::uint32_t round = 1; round <= rounds; ++round) {
    for (Pane& pane : panes) {
      // A frame for each round is not required; only the last padding is checked, and it stays
      // once set.
      ASSERT_NE(pane.mailbox.push(Message{.resize = {.size = {.padding_left = round}}}, platform::PushMode::forever()),
                0u);
      ASSERT_TRUE(pane.thread->notifyWakeup());
    }
  }
  const font::Metrics& metrics = smallMetrics();
  for (std::uint32_t i = 0; i < pane_count; ++i) {
    // The final padding of 20 plus the pane's own column: with cells 8 pixels wide, pane 2 starts
    // at 20 + 2 × 8 = 36. Another pane's screen would be off by at least one cell width.
    const GreenRun expected{rounds + i * metrics.cell_width, metrics.cell_width};
    std::optional<GreenRun> last;
    EXPECT_TRUE(panes[i].shown.waitFor(panes[i].layer, [&](const HeadlessLayer::Frame& frame) {
      last = greenRun(frame, metrics.cell_height / 2);
      return *last == expected;
    })) << "pane " << i << " last showed green from x " << (last ? last->start : 0);
  }
  for (Pane& pane : panes) {
    // Every thread is joined before this one takes the context back.
    pane.thread->stopAndJoin();
    pane.thread->destroy();
  }
  // `panes` was declared earlier and so outlives `current`; the renderers are therefore reset
  // here, while the context is still held.
  const RenderContext::Current current(context());
  for (Pane& pane : panes) pane.renderer.reset();
}

}  // namespace
}  // namespace nimbrel::renderer::generic
