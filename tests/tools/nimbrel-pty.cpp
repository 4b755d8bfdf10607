// nimbrel-pty: runs a command on a pseudo-terminal the way a surface's io
// thread runs its child, without a window: the environment and argument
// vector as a surface computes them (with the resources folder the core's
// start-up finds), the child a session leader with the terminal as its
// controlling one. TEXT of --input is written once the child
// runs, as configured input is (its backslash escapes decoded). When the
// child has exited and all its output was read, or at the timeout, the tool
// prints the screen as nimbrel-vt does and exits with the child's exit code,
// or 124 when the child did not exit in time. A test tool: other terminals'
// screens of the same command are compared with it. With --png FILE the run
// goes through a whole surface instead, its renderer drawing on a headless
// layer (padding none, so that the frame is the grid), and the last frame
// the layer showed is written to FILE as well. With --raw FILE the child's
// output goes to FILE too, byte for byte as it was read from the
// pseudo-terminal (not with --png).
// NIMBREL_LOG=stderr shows the core's log lines.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/Arena.h"
#include "config/Config.h"
#include "config/Input.h"
#include "font/SharedGridSet.h"
#include "platform/ResourcesDir.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"
#include "platform/log/LogDestinations.h"
#include "renderer/Thread.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/MainJobQueue.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/FontSizeAt.h"
#include "surface/SurfaceParts.h"
#include "terminal/Terminal.h"
#include "termio/Exec.h"
#include "termio/InheritedEnvironment.h"
#include "termio/IoThread.h"
#include "termio/Subprocess.h"

#include "RgbaPng.h"
#include "ScreenPrint.h"
#include "ToolNumbers.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tools;
// The C library's terminal headers declare a struct termio of their own.
namespace termio = nimbrel::termio;
using terminal::formatter::Format;
using Clock = std::chrono::steady_clock;

constexpr int usage_error = 2;
constexpr int timed_out = 124;
constexpr std::string_view usage =
    "usage: nimbrel-pty [--cols N] [--rows N] [--format plain|vt] [--input TEXT] [--timeout S]\n"
    "                   [--png FILE | --raw FILE] -- COMMAND [ARG...]\n";
// The pixels of a cell: only the window size the child reads depends on them.
constexpr std::uint32_t cell_width = 10;
constexpr std::uint32_t cell_height = 20;

struct Arguments {
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  Format format = Format::plain;
  std::optional<std::string> input;
  std::chrono::duration<double> timeout{10};
  std::optional<std::string> png;
  std::optional<std::string> raw;
  std::vector<std::string> command;
};

std::optional<Format> parseFormat(std::string_view text) {
  if (text == "plain") return Format::plain;
  if (text == "vt") return Format::vt;
  return std::nullopt;
}

// The arguments, or the message that says what is wrong with them.
std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  Arguments args;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--cols" || arg == "--rows") {
      const auto count = parsePositive<std::uint16_t>(value);
      if (!count) return bad();
      (arg == "--cols" ? args.cols : args.rows) = *count;
    } else if (arg == "--format") {
      const auto format = parseFormat(value);
      if (!format) return bad();
      args.format = *format;
    } else if (arg == "--input") {
      args.input = std::string(value);
    } else if (arg == "--png") {
      args.png = std::string(value);
    } else if (arg == "--raw") {
      args.raw = std::string(value);
    } else if (arg == "--timeout") {
      const auto seconds = parsePositive<double>(value);
      if (!seconds) return bad();
      args.timeout = std::chrono::duration<double>(*seconds);
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  args.command.assign(argv + std::min(i + 1, argc), argv + argc);
  if (args.command.empty()) return std::string("no command");
  // A surface starts its child before a tap could be put in, and would miss
  // its first bytes.
  if (args.png && args.raw) return std::string("--raw does not go with --png");
  return args;
}

// The surface's renderer, which this tool has none of.
class NoRenderer final : public termio::RendererInbox {
 public:
  bool pushResize(const termio::SurfaceSize&, const std::atomic<bool>&) noexcept override { return true; }
  bool pushResetCursorBlink() noexcept override { return true; }
};

// The file of --raw: every run of child output, written on the io-reader
// thread as the io stream receives it.
class RawOutput {
 public:
  explicit RawOutput(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {}
  RawOutput(const RawOutput&) = delete;
  RawOutput& operator=(const RawOutput&) = delete;
  ~RawOutput() {
    if (file_ != nullptr) std::fclose(file_);
  }

  bool opened() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  termio::OutputTap tap() { return {.context = this, .function = &RawOutput::write}; }
  // Closes the file, once the io-reader no longer runs; whether everything
  // reached it.
  bool close() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
  }

 private:
  static void write(void* self, const std::uint8_t* bytes, std::size_t length) noexcept {
    RawOutput& raw = *static_cast<RawOutput*>(self);
    if (std::fwrite(bytes, 1, length, raw.file_) != length) raw.failed_ = true;
  }

  std::string path_;
  std::FILE* file_;
  bool failed_ = false;
};

// The resources folder as the core's start-up finds it; none when it cannot
// be had, as for a start-up that found none.
std::optional<platform::AllocatedPath> resourcesDir() {
  Result<std::optional<platform::AllocatedPath>> found =
      platform::findResourcesDir(heapAllocator(), platform::processEnvironment());
  return found ? std::move(*found) : std::nullopt;
}

std::optional<std::string_view> viewOf(const std::optional<platform::AllocatedPath>& path) {
  return path ? std::optional(path->view()) : std::nullopt;
}

// The child's start-up record, as a surface makes it; the message on failure.
std::variant<termio::Exec::ChildSpec, std::string> childSpec(config::Arena& arena, const Arguments& args,
                                                             std::optional<std::string_view> resources) {
  config::Command::Direct direct;
  for (const std::string& arg : args.command) {
    const Result<std::string_view> copy = config::copyText(arena, arg);
    if (!copy || !direct.args.append(arena, *copy)) return std::string("out of memory");
  }
  const Result<std::uint64_t> surface_id = termio::newSurfaceId();
  if (!surface_id) return fmt::format("no surface id: {}", surface_id.error());
  Result<termio::EnvMap> env =
      termio::inheritedEnvironment(heapAllocator(), termio::processVariables(), *surface_id);
  if (!env) return fmt::format("cannot copy the environment: {}", env.error());
  termio::Exec::Options options{
      .command = config::Command{direct}, .env = std::move(*env), .resources_dir = resources};
  Result<termio::Exec::ChildSpec> spec = termio::Exec::setupChild(heapAllocator(), options);
  if (!spec) return fmt::format("cannot set up the child: {}", spec.error());
  return std::move(*spec);
}

// Everything a surface lends its io thread.
struct Surface {
  explicit Surface(terminal::Terminal terminal_, const Arguments& args)
      : terminal(std::move(terminal_)),
        termio(heapAllocator(),
               {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                .renderer = renderer, .stopping = stopping},
               termio::DerivedConfig{},
               termio::SurfaceSize{.screen_width = args.cols * cell_width, .screen_height = args.rows * cell_height,
                                   .cell_width = cell_width, .cell_height = cell_height}) {}

  terminal::Terminal terminal;
  std::mutex renderer_state;
  termio::IoMailbox io_mailbox{*platform::Async::init()};
  termio::AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  NoRenderer renderer;
  std::atomic<bool> stopping{false};
  termio::Termio termio;
};

// The main thread's side of a run: what the app mailbox brings, and, for a
// surface, the frames its renderer posts to the main queue.
struct MainSide {
  termio::AppMailbox& app_mailbox;
  std::mutex& terminal_lock;
  terminal::Terminal& terminal;
  const termio::Exec::Subprocess& subprocess;
  std::function<void()> run_jobs = [] {};
};

// The child's exit code once it exited and its output was all read; none
// at the deadline. The terminal's password-input flag follows the io
// thread's reports, as a surface keeps it.
std::optional<std::uint32_t> waitForExit(const MainSide& main, Clock::time_point deadline) {
  std::optional<std::uint32_t> exit_code;
  while (Clock::now() < deadline) {
    while (const std::optional<termio::AppMessage> message = main.app_mailbox.pop()) {
      const termio::SurfaceMessage& sent = message->payload.surface_message.message;
      if (sent.tag == termio::SurfaceMessage::Tag::child_exited) exit_code = sent.payload.child_exited.exit_code;
      if (sent.tag == termio::SurfaceMessage::Tag::password_input) {
        std::lock_guard lock(main.terminal_lock);
        main.terminal.flags.password_input = sent.payload.password_input;
      }
    }
    main.run_jobs();
    if (exit_code && main.subprocess.outputEnded()) return exit_code;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return exit_code;
}

// Prints the screen; the tool's exit status.
int finish(const Arguments& args, std::mutex& terminal_lock, const terminal::Terminal& terminal,
           std::optional<std::uint32_t> exit_code) {
  bool printed = false;
  {
    std::lock_guard lock(terminal_lock);
    printed = tools::printScreen(terminal.screen(), args.format) && std::fflush(stdout) == 0;
  }
  if (!printed) {
    fmt::print(stderr, "nimbrel-pty: cannot write the screen\n");
    return 1;
  }
  return exit_code ? int(*exit_code & 0xff) : timed_out;
}


// The default configuration without padding, sending `input`; the message
// on failure.
std::variant<std::unique_ptr<config::Config>, std::string> surfaceConfig(const Arguments& args) {
  auto made = config::Config::makeDefault();
  if (!made || !(*made)->finalize()) return std::string("no configuration");
  std::unique_ptr<config::Config> config = std::move(*made);
  config->window_padding_x = config->window_padding_y = {0, 0};
  if (args.input && !config::Input::parse(config->input, config->arena(), "raw:" + *args.input)) {
    return std::string("invalid value for --input");
  }
  return config;
}

// The run through a surface: the frame shown last goes to the PNG file.
int runOnSurface(const Arguments& args, std::optional<std::string_view> resources) {
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  auto configured = surfaceConfig(args);
  if (const auto* message = std::get_if<std::string>(&configured)) {
    fmt::print(stderr, "nimbrel-pty: {}\n", *message);
    return 1;
  }
  auto fonts = platform::fonts::FontSystem::create();
  if (!fonts) return fmt::print(stderr, "nimbrel-pty: no font system\n"), 1;
  auto catalog = platform::fonts::FontCatalog::create(**fonts);
  if (!catalog) return fmt::print(stderr, "nimbrel-pty: no font catalog\n"), 1;
  font::SharedGridSet grids(heapAllocator(), **catalog);
  auto app = surface::EmbeddedApp::create(heapAllocator(), {},
                                          std::move(std::get<std::unique_ptr<config::Config>>(configured)));
  if (!app) return fmt::print(stderr, "nimbrel-pty: no app\n"), 1;
  (*app)->core.font_grid_set = &grids;
  (*app)->resources_dir = resources;

  int status = 1;
  {
    // The grid's cells give the layer its size.
    const config::Config& config = *(*app)->config;
    auto grid = grids.acquire(config, surface::fontSizeAt(surface::heldFontSize(config.font_size), 1, 1));
    if (!grid) return fmt::print(stderr, "nimbrel-pty: no font grid: {}\n", grid.error()), 1;
    const font::Metrics& metrics = grid->grid().metrics();
    renderer::generic::MainJobQueue jobs;
    renderer::generic::HeadlessLayer layer(heapAllocator(), jobs.queue());
    layer.setGeometry({.width = double(args.cols) * metrics.cell_width, .height = double(args.rows) * metrics.cell_height});

    config::Arena arena;
    config::Command::Direct direct;
    for (const std::string& arg : args.command) {
      const Result<std::string_view> copy = config::copyText(arena, arg);
      if (!copy || !direct.args.append(arena, *copy)) return fmt::print(stderr, "nimbrel-pty: out of memory\n"), 1;
    }
    Result<surface::CoreSurface*> made = surface::CoreSurface::init(
        heapAllocator(), **app, {.layer = &layer, .userdata = nullptr, .content_scale = {},
                                 .working_directory = {}, .command = config::Command{direct}});
    if (!made) return fmt::print(stderr, "nimbrel-pty: cannot make the surface: {}\n", made.error()), 1;
    surface::CoreSurface& s = **made;

    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(args.timeout);
    const std::optional<std::uint32_t> exit_code =
        waitForExit({.app_mailbox = (*app)->core.mailbox, .terminal_lock = s.renderer_state_mutex,
                     .terminal = s.terminal, .subprocess = *s.parts->subprocess,
                     .run_jobs = [&] { jobs.runPending(); }},
                    deadline);
    // A frame of everything read: an update after the last output, then a
    // draw on the renderer thread after that update.
    if (s.renderer_wakeup && s.renderer_wakeup->notify()) {
      s.renderer_thread->displayRequest();
      s.renderer_thread->displayRequest();
    }
    jobs.runPending();
    status = finish(args, s.renderer_state_mutex, s.terminal, exit_code);
    // Without a viewer the renderer thread shows its frames itself, freeing
    // the one shown before: its pixels are read once it has stopped.
    surface::CoreSurface::destroy(&s);
    jobs.runPending();
    const renderer::generic::HeadlessLayer::Frame* frame = layer.lastFrame();
    if (frame == nullptr) {
      fmt::print(stderr, "nimbrel-pty: no frame was shown\n");
      status = 1;
    } else if (!tools::writeRgbaPng(*args.png, frame->rgba, frame->width, frame->height)) {
      fmt::print(stderr, "nimbrel-pty: cannot write {}\n", *args.png);
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseArguments(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    fmt::print(stderr, "nimbrel-pty: {}\n{}", *message, usage);
    return usage_error;
  }
  const Arguments& args = std::get<Arguments>(parsed);
  // Quiet unless NIMBREL_LOG asks for the core's log lines.
  const char* log_setting = std::getenv("NIMBREL_LOG");
  setLogDestinations(parseLogDestinations(log_setting ? std::optional<std::string_view>(log_setting) : std::nullopt,
                                          LogDestinations{}));

  config::Arena arena;
  ArenaArray<config::Input> input;
  if (args.input) {
    const std::string raw = "raw:" + *args.input;
    if (const Result<void> parsed_input = config::Input::parse(input, arena, raw); !parsed_input) {
      fmt::print(stderr, "nimbrel-pty: invalid value for --input: {}\n{}", parsed_input.error(), usage);
      return usage_error;
    }
  }
  const std::optional<platform::AllocatedPath> resources = resourcesDir();
  if (args.png) return runOnSurface(args, viewOf(resources));
  auto spec = childSpec(arena, args, viewOf(resources));
  if (const auto* message = std::get_if<std::string>(&spec)) {
    fmt::print(stderr, "nimbrel-pty: {}\n", *message);
    return 1;
  }
  auto term = terminal::Terminal::init(heapAllocator(), {.cols = args.cols, .rows = args.rows});
  if (!term) {
    fmt::print(stderr, "nimbrel-pty: cannot make a {}x{} terminal: {}\n", args.cols, args.rows, term.error());
    return 1;
  }
  Surface surface(std::move(*term), args);
  std::optional<RawOutput> raw;
  if (args.raw) {
    raw.emplace(*args.raw);
    if (!raw->opened()) return fmt::print(stderr, "nimbrel-pty: cannot write {}\n", raw->path()), 1;
    surface.termio.output_tap = raw->tap();
  }
  nimbrel::termio::Exec::Subprocess subprocess(
      {.spec = std::move(std::get<nimbrel::termio::Exec::ChildSpec>(spec)), .input = input.items()});
  Result<nimbrel::termio::IoThread> thread = nimbrel::termio::IoThread::init();
  if (!thread || !thread->start(surface.termio, subprocess)) {
    fmt::print(stderr, "nimbrel-pty: cannot start the io thread\n");
    return 1;
  }
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(args.timeout);
  const std::optional<std::uint32_t> exit_code = waitForExit(
      {.app_mailbox = surface.app_mailbox, .terminal_lock = surface.renderer_state, .terminal = surface.terminal,
       .subprocess = subprocess},
      deadline);
  int status = finish(args, surface.renderer_state, surface.terminal, exit_code);
  surface.stopping = true;
  thread->stop();
  if (raw && !raw->close()) {
    fmt::print(stderr, "nimbrel-pty: cannot write {}\n", raw->path());
    status = 1;
  }
  return status;
}
