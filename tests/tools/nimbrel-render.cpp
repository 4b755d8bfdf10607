// nimbrel-render: terminal output in, a PNG of the renderer's frame out. The
// bytes go through the terminal-only stream, the renderer takes the screen
// into its cells and draws one synchronous frame on a headless layer, whose
// pixels are written as a PNG. Only the fonts compiled into the core are
// used, so the picture is the same on every machine.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "config/Config.h"
#include "font/EmbeddedFonts.h"
#include "font/SharedGrid.h"
#include "platform/fonts/FontSystem.h"
#include "platform/gpu/EglContext.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/RenderContext.h"
#include "renderer/generic/Renderer.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "RgbaPng.h"
#include "ToolNumbers.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tools;

// The defaults here stand for every option left out. Only output must be given: it starts empty,
// which is how parseArguments notices a missing -o.
struct Arguments {
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  float font_size = 12;
  std::size_t chunk = 0;  // 0: all at once
  std::optional<std::string> config;
  std::string output;
  std::optional<std::string> file;  // none: standard input
};

// Gives the arguments, or the message that main prints above the usage. A repeated option replaces
// the earlier value, while a second input file is an error. A lone "-" is taken as an option, so
// it does not name standard input.
std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("-")) {
      if (args.file) return fmt::format("more than one input file: {}", arg);
      args.file = std::string(arg);
      continue;
    }
    // Each option takes a value, so this test comes before the name is looked at: an unknown
    // option in last place is reported as lacking its value. The next argument is taken as it
    // stands, so "-o --cols" names an output file "--cols".
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--cols" || arg == "--rows") {
      const auto count = parsePositive<std::uint16_t>(value);
      if (!count) return bad();
      (arg == "--cols" ? args.cols : args.rows) = *count;
    } else if (arg == "--font-size") {
      const auto points = parsePositive<float>(value);
      // An infinite size would still be positive, so finiteness is tested apart.
      if (!points || !std::isfinite(*points)) return bad();
      args.font_size = *points;
    } else if (arg == "--chunk") {
      const auto count = parsePositive<std::size_t>(value);
      if (!count) return bad();
      args.chunk = *count;
    } else if (arg == "--config") {
      args.config = std::string(value);
    } else if (arg == "-o") {
      args.output = std::string(value);
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  if (args.output.empty()) return std::string("-o OUT.png is required");
  return args;
}

// None means that opening or reading failed. Input of no bytes is a valid empty string and leads
// to a picture of a blank screen.
std::optional<std::string> readInput(const Arguments& args) {
  const int fd = args.file ? ::open(args.file->c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, std::size_t(n));
  // Closed before the result is tested, so that a failed read gives the descriptor back too.
  // Standard input was not opened here and stays open.
  if (args.file) ::close(fd);
  if (n < 0) return std::nullopt;
  return bytes;
}

// The file is loaded over the defaults, and finalize comes last so that it sees the values of
// both. A failure at any step gives null, which run reports with one message.
std::unique_ptr<config::Config> loadConfig(const Arguments& args) {
  auto made = config::Config::makeDefault();
  if (!made) return nullptr;
  std::unique_ptr<config::Config> config = std::move(*made);
  if (args.config && !config->loadFile(*args.config)) return nullptr;
  if (!config->finalize()) return nullptr;
  return config;
}

// Each palette entry goes into the current and the default palette alike, so the two agree before
// any input is fed. The loop is bounded by the terminal's palette, so the configuration's must
// hold at least as many colors.
terminal::ColorSet colorsOf(const config::Config& config) {
  terminal::ColorSet colors;
  for (std::size_t i = 0; i < colors.palette.size(); ++i) {
    const config::Color& color = config.palette.colors[i];
    colors.palette[i] = colors.default_palette[i] = terminal::Rgb{color.r, color.g, color.b};
  }
  colors.foreground.default_value = terminal::Rgb{config.foreground.r, config.foreground.g, config.foreground.b};
  colors.background.default_value = terminal::Rgb{config.background.r, config.background.g, config.background.b};
  return colors;
}

// The main thread is this one, which waits for its one frame: a job runs at once.
void runHere(void*, void (*job)(void*), void* data) { job(data); }

// Returns the exit status, so that a caller can report and leave in one statement. Status 1 is for
// failures while running; main keeps 2 for wrong usage.
int fail(const std::string& message) {
  std::fprintf(stderr, "nimbrel-render: %s\n", message.c_str());
  return 1;
}

int run(const Arguments& args) {
  const std::unique_ptr<config::Config> config = loadConfig(args);
  if (config == nullptr) return fail("the configuration cannot be loaded");
  const std::optional<std::string> input = readInput(args);
  if (!input) return fail("the input cannot be read");

  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  // EGL_PLATFORM has to be set before this call, because EGL consults it when it picks a display;
  // surfaceless needs no window system.
  Result<platform::gpu::EglContext> opened = platform::gpu::EglContext::openHeadless();
  if (!opened) return fail(fmt::format("no OpenGL context: {}", errorName(opened.error())));
  renderer::generic::RenderContext context(std::move(*opened));

  auto fonts = platform::fonts::FontSystem::create();
  if (!fonts) return fail("no font system");
  // At 72 dots per inch a point is one pixel, so the default size of 12 gives 12 pixels per em,
  // whatever screen the machine has.
  const font::DesiredSize size{.points = args.font_size, .xdpi = 72, .ydpi = 72};
  auto face = font::Face::initFromMemory(**fonts, font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular),
                                         size);
  if (!face) return fail("the embedded font cannot be loaded");
  // Measured now because the face is moved into the collection below; the grid then takes its cell
  // size from these metrics.
  const font::Metrics metrics = font::Metrics::calc(face->getMetrics());
  font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
  if (!collection.addFace(std::move(*face), {})) return fail("the embedded font cannot be loaded");
  font::SharedGrid grid;
  if (!grid.init(heapAllocator(), std::move(collection), {}, metrics)) return fail("no font grid");

  // The drawing steps set this instead of returning, so that grid.deinit is still reached after
  // them. The block ends first, destroying the renderer while the grid it was given is still
  // alive.
  int status = 0;
  {
    auto term = terminal::Terminal::init(heapAllocator(),
                                         {.cols = args.cols, .rows = args.rows, .colors = colorsOf(*config)});
    if (!term) return fail(fmt::format("no terminal: {}", errorName(term.error())));
    // As a surface tells it: images sized in cells need it.
    term->width_px = std::uint32_t{args.cols} * grid.metrics().cell_width;
    term->height_px = std::uint32_t{args.rows} * grid.metrics().cell_height;
    terminal::TerminalStream stream{terminal::StreamHandler(*term)};
    const std::string_view bytes = *input;
    // With 10 bytes and a chunk of 4 the slices start at 0, 4 and 8, and substr shortens the last
    // to 2 bytes. One stream takes them all, since a slice may end in the middle of an escape
    // sequence.
    const std::size_t step = args.chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : args.chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) stream.nextSlice(bytes.substr(at, step));

    // With runHere, a posted job has finished when the post returns, so no event loop is needed
    // before lastFrame is read.
    renderer::generic::HeadlessLayer layer(heapAllocator(), {.post = &runHere});
    // The same products as the terminal's pixel size above; the two must agree. For example, 80
    // columns of 7 pixels make a width of 560.
    layer.setGeometry({.width = double(args.cols) * grid.metrics().cell_width,
                       .height = double(args.rows) * grid.metrics().cell_height});
    auto shaper = font::Shaper::init(heapAllocator(), {});
    if (!shaper) return fail("no shaper");
    renderer::generic::Renderer renderer(heapAllocator(), grid, std::move(*shaper),
                                         renderer::generic::DerivedConfig::from(*config));
    std::mutex terminal_lock;
    // State requires a mutex, though nothing in this function changes the terminal from another
    // thread.
    renderer::State state{.mutex = terminal_lock, .terminal = *term, .preedit = {}, .mouse = {}};
    // TRY returns from the function around it. Inside this lambda it ends only the drawing, and
    // run goes on to report the error and clean up.
    const Result<void> drawn = [&]() -> Result<void> {
      TRY(renderer.startPresenting({.gl = &platform::gpu::systemGl(),
                                    .context = &context,
                                    .layer = &layer,
                                    .alpha_blending = config->alpha_blending,
                                    .custom_shaders = config->custom_shader.paths()}));
      TRY(renderer.loadBackgroundImage());
      TRY(renderer.updateFrame(state, true));
      return renderer.drawFrame(true);
    }();
    // Drawing can succeed without a frame reaching the layer, so the pointer is tested before its
    // pixels are used. The layer holds the frame, so the PNG is written before the block ends.
    if (!drawn) {
      status = fail(fmt::format("drawing failed: {}", errorName(drawn.error())));
    } else if (layer.lastFrame() == nullptr) {
      status = fail("no frame was shown");
    } else if (!writeRgbaPng(args.output, layer.lastFrame()->rgba, layer.lastFrame()->width,
                                    layer.lastFrame()->height)) {
      status = fail(fmt::format("cannot write {}", args.output));
    }
  }
  grid.deinit(heapAllocator());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parseArguments(argc, argv);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "nimbrel-render: %s\nusage: nimbrel-render [--cols N] [--rows N] [--font-size PT] "
                         "[--config FILE] [--chunk N] -o OUT.png [FILE]\n",
                 message->c_str());
    return 2;
  }
  return run(std::get<Arguments>(parsed));
}
