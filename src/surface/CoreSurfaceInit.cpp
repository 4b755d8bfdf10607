#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "config/Config.h"
#include "platform/gpu/Gl.h"
#include "platform/log/Log.h"
#include "renderer/Thread.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/FontSizeAt.h"
#include "surface/IoConfig.h"
#include "surface/SurfaceParts.h"
#include "termio/Exec.h"
#include "termio/InheritedEnvironment.h"

namespace nimbrel::surface {

namespace {

// A surface made so far, undone when the start-up fails: unlisted once
// listed, then freed with all it holds, in reverse order of making.
struct Undo {
  bool listed = false;
  void operator()(CoreSurface* surface) const noexcept {
    // A child already started goes with its io thread, whose pushes to the
    // renderer that never ran must not hold the stop up.
    surface->stopping = true;
    if (surface->io_thread != nullptr) surface->io_thread->stop();
    if (listed) surface->app.core.deleteSurface(surface->app, *surface);
    surface->allocator.destroy(surface);
  }
};
using Making = std::unique_ptr<CoreSurface, Undo>;

terminal::ColorSet colorsOf(const termio::DerivedConfig& config) noexcept {
  terminal::ColorSet colors;
  colors.palette = colors.default_palette = config.palette;
  colors.foreground.default_value = config.foreground;
  colors.background.default_value = config.background;
  colors.cursor.default_value = config.cursor_color;
  return colors;
}

// The size limits of the window: at least 10 cells by 4, no maximum.
RuntimeAction sizeLimits(const font::Metrics& metrics) noexcept {
  const std::uint32_t limits[4] = {10 * metrics.cell_width, 4 * metrics.cell_height, 0, 0};
  nimbrel_action_reserved_22_s payload{};
  static_assert(sizeof payload.bytes == sizeof limits);
  std::memcpy(payload.bytes, limits, sizeof limits);
  return RuntimeAction::make<RuntimeActionTag::reserved_22>(payload);
}

// Copies what the renderer and the child read after the configuration went.
Result<void> copySettings(SurfaceParts& parts, const config::Config& config) noexcept {
  for (const config::Path& path : config.custom_shader.paths()) {
    const std::string_view text = TRY(config::copyText(parts.arena, path.path));
    TRY(parts.custom_shaders.append(parts.arena, config::Path{.path = text, .kind = path.kind}));
  }
  for (const config::Input& input : config.input.items()) {
    const std::string_view text = TRY(config::copyText(parts.arena, input.text));
    TRY(parts.input.append(parts.arena, config::Input{.kind = input.kind, .text = text}));
  }
  return {};
}

// The child's command line and environment. A failure to copy the
// environment is logged and the child gets the configured one only.
Result<termio::Exec::ChildSpec> childSpec(Allocator& allocator, const CoreSurface& surface,
                                          const config::Config& config,
                                          const CoreSurface::SurfaceOptions& options) noexcept {
  const std::uint64_t surface_id = TRY(termio::newSurfaceId());
  Result<termio::EnvMap> env = termio::inheritedEnvironment(allocator, termio::processVariables(), surface_id);
  if (!env) {
    log(Level::warning, "surface", "error getting env map for surface err={}", env.error());
    env.emplace(allocator);
  }
  termio::Exec::Options exec{
      .command = options.command ? options.command : surface.config.command,
      .env = std::move(*env),
      .configured_env = config.env.entries(),
      .working_directory = options.working_directory,
      .resources_dir = surface.app.resources_dir,
      .term = config.term,
      .shell_integration = config.shell_integration,
      .shell_integration_features = config.shell_integration_features,
      .cursor_blink = config.cursor_style_blink,
  };
  return termio::Exec::setupChild(allocator, exec);
}

}  // namespace

Result<CoreSurface*> CoreSurface::init(Allocator& allocator, EmbeddedApp& app, const SurfaceOptions& options) noexcept {
  if (options.layer == nullptr || app.core.font_grid_set == nullptr) return fail(Error::Unexpected);
  renderer::generic::PresentLayer& layer = *options.layer;

  // The app's configuration under the surface's conditional state; the
  // app's own when nothing in it depends on that state.
  const config::ConditionalState conditional_state{};
  const config::Config& given = options.config != nullptr ? *options.config : *app.config;
  const std::unique_ptr<config::Config> conditional = TRY(given.changeConditionalState(conditional_state));
  const config::Config& config = conditional ? *conditional : given;
  DerivedConfig derived = TRY(DerivedConfig::init(allocator, config));

  const float points = heldFontSize(config.font_size);
  font::SharedGridSet::Ref grid = TRY(app.core.font_grid_set->acquire(
      config, fontSizeAt(points, options.content_scale.x, options.content_scale.y)));
  const font::Metrics metrics = grid.grid().metrics();

  // The surface record, over a terminal of the grid the layer holds at
  // first: everything made below names it.
  termio::DerivedConfig io_config = TRY(ioConfigOf(allocator, config));
  const renderer::generic::PresentLayer::Geometry geometry = layer.geometry();
  layer.setGeometry({.width = geometry.width, .height = geometry.height, .scale = options.content_scale.x});
  const auto [pixel_width, pixel_height] = layer.pixelSize();
  termio::SurfaceSize size{.screen_width = pixel_width, .screen_height = pixel_height,
                           .cell_width = metrics.cell_width, .cell_height = metrics.cell_height};
  platform::Async io_wakeup = TRY(platform::Async::init());
  Making surface;
  {
    const GridSize first_grid = gridSize(size);
    terminal::Terminal terminal = TRY(terminal::Terminal::init(
        allocator, {.cols = first_grid.columns, .rows = first_grid.rows,
                    .scrollback_limit = config.scrollback_limit, .colors = colorsOf(io_config)}));
    surface.reset(TRY(allocator.create<CoreSurface>(allocator, app, std::move(terminal),
                                                    RuntimeSurface{.userdata = options.userdata},
                                                    std::move(derived), std::move(io_wakeup))));
  }
  CoreSurface& s = *surface;
  s.runtime.handle = options.handle != nullptr ? options.handle : reinterpret_cast<nimbrel_surface_t>(&s);
  s.content_scale = options.content_scale;
  s.font_grid_set = app.core.font_grid_set;
  s.font_size = points;
  s.font_grid = std::move(grid);
  s.font_metrics = metrics;
  s.size = size;
  s.usePadding(s.configuredPadding(s.content_scale));
  const SurfaceEntry entry = TRY(app.core.addSurface(s));
  surface.get_deleter().listed = true;
  const termio::SurfaceRef ref{&s, entry.serial};
  s.search_target = ref;

  s.parts = TRY(allocator.create<SurfaceParts>(allocator, layer));
  SurfaceParts& parts = *s.parts;
  TRY(copySettings(parts, config));

  // The child starts first: it loads while the renderer is built, and its
  // first output is in the renderer's first frame. Until the renderer
  // thread runs, the io side's wakeups and messages wait for it.
  platform::Async renderer_wakeup = TRY(platform::Async::init());
  // The surface's own handle on the wakeup: the io thread keeps notifying
  // it after the teardown freed the renderer thread's record.
  s.renderer_wakeup = TRY(renderer_wakeup.duplicate());
  s.renderer_mailbox = &parts.mailbox;
  s.renderer_highlights = &parts.inbox;
  if (options.working_directory) {
    if (const Result<void> set = s.terminal.setPwd(*options.working_directory); !set) {
      log(Level::warning, "io_exec", "error setting initial pwd err={}", set.error());
    }
  }
  app.performAction({&s}, sizeLimits(metrics));
  s.setScreenSize(pixel_width, pixel_height);
  // The child is told the padded grid, so the terminal takes it before the
  // child can draw: resized after the shell drew its prompt, it would clear
  // the prompt for a redraw that a shell told no new size never makes.
  const GridSize padded = gridSize(s.size);
  TRY(s.terminal.resize(padded.columns, padded.rows));
  parts.termio.emplace(allocator,
                       termio::Termio::Links{.terminal = s.terminal,
                                             .renderer_state = s.renderer_state_mutex,
                                             .io_mailbox = s.io_mailbox,
                                             .app_mailbox = app.core.mailbox,
                                             .surface = ref,
                                             .renderer_wakeup = *s.renderer_wakeup,
                                             .renderer = parts.inbox,
                                             .stopping = s.stopping,
                                             .crash_size = &s.crash_size,
                                             .lock_waiters = &s.renderer_lock_waiters},
                       std::move(io_config), s.size);
  parts.io_thread.emplace(TRY(termio::IoThread::init()));
  parts.subprocess.emplace(termio::Exec::Subprocess::Options{.spec = TRY(childSpec(allocator, s, config, options)),
                                                            .input = parts.input.items()});
  TRY(parts.io_thread->start(*parts.termio, *parts.subprocess));
  s.io_thread = &*parts.io_thread;

  // The app's render context, held here while the renderer is built.
  const std::optional<RenderContexts::ShareGroup> share_group =
      options.share_group ? std::optional(RenderContexts::ShareGroup{options.share_group->display,
                                                                     options.share_group->context})
                          : std::nullopt;
  parts.context = TRY(app.core.render_contexts.acquire(allocator, share_group));
  {
    const renderer::generic::RenderContext::Current current(*parts.context);
    TRY(current.made());
    font::Shaper shaper = TRY(font::Shaper::init(allocator, config.font_feature.list.items()));
    parts.renderer = TRY(allocator.create<renderer::generic::Renderer>(
        allocator, s.font_grid.grid(), std::move(shaper), renderer::generic::DerivedConfig::from(config)));
    // Without vsync frames follow wakeups and the draw timer only.
    if (config.window_vsync) parts.display_link.emplace(app.core.display_rates);
    TRY(parts.renderer->startPresenting({.gl = &platform::gpu::systemGl(),
                                         .context = parts.context.get(),
                                         .layer = &layer,
                                         .mailbox = &app.core.mailbox,
                                         .surface = ref,
                                         .alpha_blending = config.alpha_blending,
                                         .custom_shaders = parts.custom_shaders.items()}));
    TRY(parts.renderer->loadBackgroundImage());
  }

  parts.adapter.emplace(*parts.renderer, s.render_state);
  s.renderer_thread = TRY(renderer::Thread::create(
      allocator,
      {.renderer = &*parts.adapter,
       .mailbox = &parts.mailbox,
       .display_link = parts.display_link ? &*parts.display_link : nullptr,
       .custom_shader_animation = config.custom_shader_animation,
       .crash_size = &s.crash_size},
      std::move(renderer_wakeup)));
  TRY(s.renderer_thread->spawn());
  return surface.release();
}

void CoreSurface::destroy(CoreSurface* surface) noexcept {
  EmbeddedApp& app = surface->app;
  surface->deinit();
  app.core.deleteSurface(app, *surface);
  surface->allocator.destroy(surface);
}

}  // namespace nimbrel::surface
