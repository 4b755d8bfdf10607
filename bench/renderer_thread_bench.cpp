// 64 MiB of output through an 80x24 terminal, drawn into a headless layer.
// feed/*: fed directly as the io-reader feeds it (1 KiB chunks, each under
// the terminal lock, the renderer woken after each), with the renderer thread
// live and without it. plainCat/*: `cat` of the same bytes through a whole
// surface (its pty, io threads and renderer thread), with drawing on and with
// drawing off (the surface told it is hidden, so the renderer thread never
// takes the terminal lock); tmuxCat: the cat inside tmux, attached through
// the surface. Wall times of the cats include the surface's start-up.
// Counters: frames drawn; first_frame_ms, the wait for the first frame (with a
// surface, its start-up); max_gap_ms, the largest wait between two frames
// after it until the output ended, what a flood makes a person wait for a new
// picture; gaps_over_100ms, how often that wait passed 100 ms. Without frames
// the one wait is the whole run.
// Needs an EGL device (llvmpipe will do); the tmux row needs tmux.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "config/Config.h"
#include "font/EmbeddedFonts.h"
#include "font/SharedGrid.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"
#include "platform/gpu/EglContext.h"
#include "renderer/Thread.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/RenderContext.h"
#include "renderer/generic/ThreadAdapter.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/FontSizeAt.h"
#include "surface/SurfaceParts.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "termio/AppMessage.h"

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
  std::optional<renderer::generic::RenderContext> context;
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
    context->egl().releaseCurrent();
    auto made = renderer::Thread::create(heapAllocator(), {.renderer = &*adapter, .mailbox = &mailbox});
    if (!made) return false;
    thread = *made;
    return bool(thread->spawn());
  }

  void stopThread() {
    thread->stopAndJoin();
    thread->destroy();
    thread = nullptr;
    (void)context->egl().makeCurrent();
  }

  ~Rig() {
    adapter.reset();
    renderer.reset();
    if (grid_ready) grid.deinit(heapAllocator());
  }
};

// Frames shown between `start` and `end`: the wait for the first, which
// holds the start-up, and the waits after it while the output floods in
// (from `start` when none came).
struct FrameGaps {
  std::size_t frames = 0;
  double first_frame_ms = 0;
  double max_gap_ms = 0;
  std::size_t gaps_over_100ms = 0;

  FrameGaps(std::vector<Clock::time_point> times, Clock::time_point start, Clock::time_point end) {
    std::erase_if(times, [&](Clock::time_point t) { return t < start || t > end; });
    frames = times.size();
    if (times.empty()) times.push_back(start);
    first_frame_ms = milliseconds(times.front() - start);
    times.push_back(end);
    for (std::size_t i = 1; i < times.size(); ++i) {
      const double gap = milliseconds(times[i] - times[i - 1]);
      max_gap_ms = std::max(max_gap_ms, gap);
      if (gap > 100) ++gaps_over_100ms;
    }
  }

  void report(benchmark::State& state) const {
    state.counters["frames"] = double(frames);
    if (frames > 0) state.counters["first_frame_ms"] = first_frame_ms;
    state.counters["max_gap_ms"] = max_gap_ms;
    state.counters["gaps_over_100ms"] = double(gaps_over_100ms);
  }

 private:
  static double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
  }
};

void feed(benchmark::State& state, bool live) {
  Rig rig;
  if (const std::string why = rig.make(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string_view bytes = output();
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
    FrameGaps(rig.frames.take(), start, end).report(state);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(feed, without_renderer, false)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(feed, renderer_live, true)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- cat through a surface -------------------------------------------------

// The output in a file for `cat`, removed at exit.
class OutputFile {
 public:
  OutputFile() {
    char name[] = "/tmp/nimbrel-cat-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return;
    const std::string& bytes = output();
    bool written = true;
    for (std::size_t at = 0; written && at < bytes.size();) {
      const ssize_t count = ::write(fd, bytes.data() + at, bytes.size() - at);
      written = count > 0;
      at += std::size_t(std::max<ssize_t>(count, 0));
    }
    ::close(fd);
    path_ = name;
    if (!written) path_.clear();
  }
  ~OutputFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& outputFile() {
  static const OutputFile file;
  return file.path();
}

enum class Draw : bool { off, on };

// A surface running `command` until it exited and its output was all read;
// the frames its renderer showed over that time, or why it could not run.
std::variant<FrameGaps, std::string> catOnSurface(const std::vector<std::string>& command, Draw draw) {
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  auto made = config::Config::makeDefault();
  if (!made || !(*made)->finalize()) return std::string("no configuration");
  (*made)->window_padding_x = (*made)->window_padding_y = {0, 0};
  auto fonts = platform::fonts::FontSystem::create();
  if (!fonts) return std::string("no font system");
  auto catalog = platform::fonts::FontCatalog::create(**fonts);
  if (!catalog) return std::string("no font catalog");
  font::SharedGridSet grids(heapAllocator(), **catalog);
  auto app = surface::EmbeddedApp::create(heapAllocator(), {}, std::move(*made));
  if (!app) return std::string("no app");
  (*app)->core.font_grid_set = &grids;

  const config::Config& config = *(*app)->config;
  auto grid = grids.acquire(config, surface::fontSizeAt(surface::heldFontSize(config.font_size), 1, 1));
  if (!grid) return std::string("no font grid");
  const font::Metrics& metrics = grid->grid().metrics();
  FrameTimes frames;
  renderer::generic::HeadlessLayer layer(heapAllocator(), frames.queue());
  layer.setGeometry({.width = 80.0 * metrics.cell_width, .height = 24.0 * metrics.cell_height});

  config::Arena arena;
  config::Command::Direct direct;
  for (const std::string& arg : command) {
    const Result<std::string_view> copy = config::copyText(arena, arg);
    if (!copy || !direct.args.append(arena, *copy)) return std::string("out of memory");
  }
  const Clock::time_point start = Clock::now();
  Result<surface::CoreSurface*> started = surface::CoreSurface::init(
      heapAllocator(), **app, {.layer = &layer, .userdata = nullptr, .content_scale = {},
                               .working_directory = {}, .command = config::Command{direct}});
  if (!started) return std::string("no surface");
  surface::CoreSurface& s = **started;
  if (draw == Draw::off) {
    renderer::Message hidden{.flag = {.tag = renderer::Message::Tag::visible, .value = false}};
    (void)s.renderer_mailbox->push(hidden, platform::PushMode::forever());
    (void)s.renderer_wakeup->notify();
  }

  bool exited = false;
  const Clock::time_point deadline = start + std::chrono::minutes(2);
  while (!(exited && s.parts->subprocess->outputEnded()) && Clock::now() < deadline) {
    while (const std::optional<termio::AppMessage> message = (*app)->core.mailbox.pop()) {
      exited |= message->payload.surface_message.message.tag == termio::SurfaceMessage::Tag::child_exited;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const Clock::time_point end = Clock::now();
  surface::CoreSurface::destroy(&s);
  if (!exited) return std::string("the command did not end in time");
  return FrameGaps(frames.take(), start, end);
}

void cat(benchmark::State& state, const std::vector<std::string>& command, Draw draw) {
  if (outputFile().empty()) {
    state.SkipWithError("cannot write the output file");
    return;
  }
  for (auto _ : state) {
    auto run = catOnSurface(command, draw);
    if (const auto* why = std::get_if<std::string>(&run)) {
      state.SkipWithError(why->c_str());
      return;
    }
    std::get<FrameGaps>(run).report(state);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * output().size()));
}

void plainCat(benchmark::State& state, Draw draw) { cat(state, {"cat", outputFile()}, draw); }

// A detached tmux session of the surface's size whose cat waits for the
// surface's tmux client to attach; the session and its server end with the
// cat.
void tmuxCat(benchmark::State& state) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) {
    state.SkipWithError("no tmux");
    return;
  }
  const std::string socket = "nimbrel-bench-" + std::to_string(::getpid());
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  const std::string session =
      tmux + "new-session -d -x 80 -y 24 '" + tmux + "wait-for go && cat " + outputFile() + "'";
  if (std::system(session.c_str()) != 0) {
    state.SkipWithError("tmux cannot make a session");
    return;
  }
  cat(state, {"tmux", "-L", socket, "-f", "/dev/null", "attach-session", ";", "wait-for", "-S", "go"}, Draw::on);
  (void)std::system((tmux + "kill-server 2>/dev/null").c_str());
}

BENCHMARK_CAPTURE(plainCat, drawing_on, Draw::on)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(plainCat, drawing_off, Draw::off)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(tmuxCat)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
