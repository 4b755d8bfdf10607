// 64 MiB of output through an 80x24 terminal as the io-reader feeds it (1 KiB
// chunks, each under the terminal lock, the renderer woken after each), with
// the renderer thread live drawing into a headless layer, and without it.
// Counters: frames drawn, and max_gap_ms, the largest wait between two frames
// from the start of the output to its end: what a flood makes a person wait
// for a new picture. Needs an EGL device (llvmpipe will do).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Config.h"
#include "font/EmbeddedFonts.h"
#include "font/SharedGrid.h"
#include "platform/fonts/FontSystem.h"
#include "platform/gpu/EglContext.h"
#include "renderer/Thread.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/ThreadAdapter.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"

namespace {

using namespace nimbrel;
using Clock = std::chrono::steady_clock;

constexpr std::size_t output_size = 64 << 20;
constexpr std::size_t chunk_size = 1024;

const std::string& output() {
  static const std::string bytes = [] {
    std::string out;
    for (std::size_t n = 0; out.size() < output_size; ++n) {
      std::string line = "line " + std::to_string(n) + ": ";
      while (line.size() < 78) line += char('a' + (line.size() + n) % 26);
      out += line + "\r\n";
    }
    return out;
  }();
  return bytes;
}

// When each frame was shown; the completion thread shows them at once.
class FrameTimes {
 public:
  renderer::generic::MainQueue queue() { return {.post = &FrameTimes::post, .userdata = this}; }
  std::vector<Clock::time_point> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(times_, {});
  }

 private:
  static void post(void* self, void (*job)(void*), void* data) {
    auto& frames = *static_cast<FrameTimes*>(self);
    std::lock_guard lock(frames.mutex_);
    job(data);
    frames.times_.push_back(Clock::now());
  }

  std::mutex mutex_;
  std::vector<Clock::time_point> times_;
};

// A font grid, a headless renderer on its thread, and a terminal to feed.
struct Rig {
  std::unique_ptr<platform::fonts::FontSystem> fonts;
  font::SharedGrid grid;
  bool grid_ready = false;
  std::optional<platform::gpu::EglContext> context;
  FrameTimes frames;
  renderer::generic::HeadlessLayer layer{heapAllocator(), frames.queue()};
  std::optional<renderer::generic::Renderer> renderer;
  std::optional<terminal::Terminal> terminal;
  std::mutex terminal_mutex;
  std::optional<renderer::State> state;
  std::optional<renderer::generic::ThreadAdapter> adapter;
  renderer::Mailbox mailbox;
  renderer::Thread* thread = nullptr;

  // Why the rig cannot be made, or empty.
  std::string make() {
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    auto system = platform::fonts::FontSystem::create();
    if (!system) return "no font system";
    fonts = std::move(*system);
    const font::DesiredSize size{.points = 12, .xdpi = 72, .ydpi = 72};
    auto face =
        font::Face::initFromMemory(*fonts, font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular), size);
    if (!face) return "no face";
    const font::Metrics metrics = font::Metrics::calc(face->getMetrics());
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
    if (!collection.addFace(std::move(*face), {})) return "no collection";
    if (!grid.init(heapAllocator(), std::move(collection), {}, metrics)) return "no grid";
    grid_ready = true;
    auto opened = platform::gpu::EglContext::openHeadless();
    if (!opened) return "no EGL device";
    context.emplace(std::move(*opened));
    auto config = config::Config::makeDefault();
    if (!config) return "no configuration";
    auto shaper = font::Shaper::init(heapAllocator(), {});
    if (!shaper) return "no shaper";
    renderer.emplace(heapAllocator(), grid, std::move(*shaper), renderer::generic::DerivedConfig::from(**config));
    layer.setGeometry({.width = 80.0 * metrics.cell_width, .height = 24.0 * metrics.cell_height, .scale = 1});
    if (!renderer->startPresenting({.gl = &platform::gpu::systemGl(), .context = &*context, .layer = &layer,
                                    .custom_shaders = {}})) {
      return "no presenter";
    }
    auto term = terminal::Terminal::init(heapAllocator(), {.cols = 80, .rows = 24});
    if (!term) return "no terminal";
    terminal.emplace(std::move(*term));
    state.emplace(renderer::State{.mutex = terminal_mutex, .terminal = *terminal, .preedit = {}, .mouse = {}});
    adapter.emplace(*renderer, *state);
    return {};
  }

  bool startThread() {
    context->releaseCurrent();
    auto made = renderer::Thread::create(heapAllocator(), {.renderer = &*adapter, .mailbox = &mailbox});
    if (!made) return false;
    thread = *made;
    return bool(thread->spawn());
  }

  void stopThread() {
    thread->stopAndJoin();
    thread->destroy();
    thread = nullptr;
    (void)context->makeCurrent();
  }

  ~Rig() {
    adapter.reset();
    renderer.reset();
    if (grid_ready) grid.deinit(heapAllocator());
  }
};

void feed(benchmark::State& state, bool live) {
  Rig rig;
  if (const std::string why = rig.make(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string_view bytes = output();
  std::size_t frames = 0;
  double max_gap_ms = 0;
  for (auto _ : state) {
    if (live && !rig.startThread()) {
      state.SkipWithError("the renderer thread does not start");
      return;
    }
    (void)rig.frames.take();
    const Clock::time_point start = Clock::now();
    for (std::size_t at = 0; at < bytes.size(); at += chunk_size) {
      {
        std::lock_guard lock(rig.terminal_mutex);
        terminal::TerminalStream stream{terminal::StreamHandler(*rig.terminal)};
        stream.nextSlice(bytes.substr(at, chunk_size));
      }
      if (live) (void)rig.thread->notifyWakeup();
    }
    const Clock::time_point end = Clock::now();
    if (live) rig.stopThread();
    std::vector<Clock::time_point> times = rig.frames.take();
    std::erase_if(times, [&](Clock::time_point t) { return t > end; });
    frames += times.size();
    times.insert(times.begin(), start);
    times.push_back(end);
    for (std::size_t i = 1; i < times.size(); ++i) {
      max_gap_ms = std::max(max_gap_ms, std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
  state.counters["frames"] = double(frames) / double(state.iterations());
  if (live) state.counters["max_gap_ms"] = max_gap_ms;
}

BENCHMARK_CAPTURE(feed, without_renderer, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(feed, renderer_live, true)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
