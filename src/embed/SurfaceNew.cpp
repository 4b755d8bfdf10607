// A surface made for the application: its platform checked, a working copy
// of the app's configuration with what the options ask for, the core
// surface started on it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <span>
#include <string>

#include "config/Config.h"
#include "config/WorkingDirectory.h"
#include "embed/InspectorLifecycle.h"
#include "embed/SurfaceHandle.h"
#include "embed/SurfaceNew.h"
#include "platform/Errno.h"
#include "platform/log/Log.h"

namespace nimbrel::embed {

namespace {

using surface::EmbeddedApp;
using Tag = surface::RuntimeActionTag;

constexpr std::size_t max_path_bytes = 1024;

// A Linux host is no host without the display and context its textures are
// shared on.
bool hostGiven(const nimbrel_platform_linux_s* host) noexcept {
  return host != nullptr && host->egl_display != nullptr && host->share_context != nullptr;
}

// Each platform but the headless one needs its view or host given.
Result<void> checkPlatform(const nimbrel_surface_config_s& options) noexcept {
  const auto given = [](bool view, Error missing) { return view ? Result<void>{} : fail(missing); };
  switch (options.platform_tag) {
    case NIMBREL_PLATFORM_MACOS: return given(options.platform.macos.nsview != nullptr, Error::NSViewMustBeSet);
    case NIMBREL_PLATFORM_IOS: return given(options.platform.ios.uiview != nullptr, Error::UIViewMustBeSet);
    case NIMBREL_PLATFORM_LINUX: return given(hostGiven(options.platform.linux_host), Error::LinuxHostMustBeSet);
    case NIMBREL_PLATFORM_HEADLESS: return {};
    default: return fail(Error::InvalidEnumTag);
  }
}

// Only headless and Linux surfaces have a layer to draw on here; the other
// platforms' views have none.
Result<void> checkDrawable(const nimbrel_surface_config_s& options) noexcept {
  const bool drawable = options.platform_tag == NIMBREL_PLATFORM_HEADLESS || options.platform_tag == NIMBREL_PLATFORM_LINUX;
  return drawable ? Result<void>{} : fail(Error::Unexpected);
}

// A Linux surface draws in its host's share group.
std::optional<surface::CoreSurface::SurfaceOptions::ShareGroup> shareGroup(
    const nimbrel_surface_config_s& options) noexcept {
  if (options.platform_tag != NIMBREL_PLATFORM_LINUX) return std::nullopt;
  const nimbrel_platform_linux_s& host = *options.platform.linux_host;
  return surface::CoreSurface::SurfaceOptions::ShareGroup{.display = host.egl_display, .context = host.share_context};
}

// The focused surface's working directory, copied into `arena` under its
// lock; none when nothing is to be inherited.
Result<std::optional<std::string_view>> inheritedDirectory(EmbeddedApp& app, const config::Config& config,
                                                           std::int32_t context, config::Arena& arena) noexcept {
  surface::CoreSurface* focused = app.core.focused_surface;
  if (focused == nullptr || !inheritsWorkingDirectory(config, context)) return std::nullopt;
  bool listed = false;
  for (const surface::SurfaceEntry& entry : app.core.surfaces()) listed = listed || entry.surface == focused;
  if (!listed) return std::nullopt;
  const std::lock_guard lock(focused->renderer_state_mutex);
  if (focused->terminal.pwd().empty()) return std::nullopt;
  return TRY(config::copyText(arena, focused->terminal.pwd()));
}

void warnDirectory(std::string_view format_head, std::string_view path, std::optional<Error> error) noexcept {
  if (error) {
    log(Level::warning, "embedded_window", "{}{} err={}", format_head, path, *error);
  } else {
    log(Level::warning, "embedded_window", "{}{}", format_head, path);
  }
}

// The requested working directory once it proved to be a directory, its
// "~/" resolved; none, with a warning, otherwise.
std::optional<std::string_view> requestedDirectory(std::string_view path, config::Arena& arena,
                                                   const platform::Environment& environment) noexcept {
  if (path.size() >= max_path_bytes) {
    warnDirectory("error opening requested working directory dir=", path, Error::NameTooLong);
    return std::nullopt;
  }
  // Opened without O_DIRECTORY, so that a file reaches the status check and
  // its own warning; O_NONBLOCK keeps a named pipe from waiting for a writer.
  const std::string terminated(path);
  const int fd = ::open(terminated.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    warnDirectory("error opening requested working directory dir=", path, platform::errorFromErrno(errno));
    return std::nullopt;
  }
  struct stat status {};
  const bool stated = ::fstat(fd, &status) == 0;
  const int stat_errno = errno;
  ::close(fd);
  if (!stated) {
    warnDirectory("failed to stat requested working directory dir=", path, platform::errorFromErrno(stat_errno));
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    warnDirectory("requested working directory is not a directory dir=", path, std::nullopt);
    return std::nullopt;
  }
  Result<config::WorkingDirectory> parsed = config::WorkingDirectory::parse(path, arena);
  if (parsed) {
    if (const Result<void> expanded = parsed->expandHome(arena, environment); !expanded) parsed = fail(expanded.error());
  }
  if (!parsed) {
    warnDirectory("error finalizing working directory config dir=", path, parsed.error());
    return std::nullopt;
  }
  const auto* chosen = std::get_if<config::WorkingDirectory::Path>(&parsed->value);
  return chosen != nullptr ? std::optional(chosen->path) : std::nullopt;
}

// The raw input text as the configuration keeps it: escapes for tab, line
// feed, carriage return, quote and backslash, \xHH for other bytes outside
// printable ASCII.
std::string escapedInput(std::string_view text) {
  std::string escaped = "raw:";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '"': escaped += "\\\""; break;
      case '\\': escaped += "\\\\"; break;
      default:
        if (byte < 0x20 || byte > 0x7e) {
          constexpr char digits[] = "0123456789abcdef";
          escaped += {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

// The folder the configuration names, if it names one (a finished
// configuration has resolved "home" into one).
std::optional<std::string_view> configuredDirectory(const config::Config& config) noexcept {
  if (!config.working_directory) return std::nullopt;
  const auto* path = std::get_if<config::WorkingDirectory::Path>(&config.working_directory->value);
  return path != nullptr ? std::optional(path->path) : std::nullopt;
}

bool given(const char* text) noexcept { return text != nullptr && *text != '\0'; }

// What the options change in the working copy.
Result<void> applyOptions(config::Config& copy, const nimbrel_surface_config_s& options) {
  if (given(options.command)) {
    TRY(copy.parseField("command", std::string_view(options.command)));
    TRY(copy.parseField("wait-after-command", "true"));
  }
  for (const nimbrel_env_var_s& pair : std::span(options.env_vars, options.env_var_count)) {
    TRY(copy.parseField("env", std::string(pair.key) + "=" + pair.value));
  }
  if (options.initial_input != nullptr) {
    TRY(copy.parseField("input", ""));
    TRY(copy.parseField("input", escapedInput(options.initial_input)));
  }
  if (options.wait_after_command) TRY(copy.parseField("wait-after-command", "true"));
  return {};
}

struct Unmake {
  void operator()(SurfaceHandle* record) const noexcept { record->app.core.allocator.destroy(record); }
};

}  // namespace

bool inheritsWorkingDirectory(const config::Config& config, std::int32_t context) noexcept {
  switch (context) {
    case NIMBREL_SURFACE_CONTEXT_TAB: return config.tab_inherit_working_directory;
    case NIMBREL_SURFACE_CONTEXT_SPLIT: return config.split_inherit_working_directory;
    default: return config.window_inherit_working_directory;
  }
}

SurfaceHandle::SurfaceHandle(EmbeddedApp& app, const nimbrel_surface_config_s& options) noexcept
    : app(app),
      platform_tag(options.platform_tag),
      platform(options.platform),
      userdata(options.userdata),
      content_scale{.x = float(options.scale_factor), .y = float(options.scale_factor)},
      layer(app.core.allocator) {
  layer.get().setGeometry({.width = 800, .height = 600, .scale = 1});
}

Result<SurfaceHandle*> newSurface(EmbeddedApp& app, const nimbrel_surface_config_s& options) noexcept {
  TRY(checkPlatform(options));
  TRY(checkDrawable(options));
  Allocator& allocator = app.core.allocator;
  std::unique_ptr<SurfaceHandle, Unmake> record(TRY(allocator.create<SurfaceHandle>(app, options)));
  TRY(record->layer.forPlatform(options, record->content_scale));
  app.performAction({}, surface::RuntimeAction::make<Tag::quit_timer>(NIMBREL_QUIT_TIMER_STOP));

  Result<SurfaceHandle*> made = [&]() -> Result<SurfaceHandle*> {
    const config::Surroundings surroundings{.environment = *app.environment, .resources_dir = app.resources_dir};
    const std::unique_ptr<config::Config> copy = TRY(app.config->clone(allocator, surroundings));
    std::optional<std::string_view> directory =
        TRY(inheritedDirectory(app, *copy, options.context, copy->arena()));
    if (given(options.working_directory)) {
      if (const auto requested = requestedDirectory(options.working_directory, copy->arena(), *app.environment)) {
        directory = requested;
      }
    }
    if (!directory) directory = configuredDirectory(*copy);
    TRY(applyOptions(*copy, options));
    surface::CoreSurface* core = TRY(surface::CoreSurface::init(
        allocator, app, {.layer = &record->layer.get(), .userdata = options.userdata,
                         .content_scale = record->content_scale, .working_directory = directory,
                         .command = std::nullopt, .config = copy.get(), .handle = record->handle(),
                         .share_group = shareGroup(options)}));
    if (options.font_size != 0) {
      if (const Result<void> sized = core->setFontSize(options.font_size); !sized) {
        surface::CoreSurface::destroy(core);
        return fail(sized.error());
      }
    }
    record->core = core;
    return record.release();
  }();
  if (!made && app.core.surfaces().empty()) {
    app.performAction({}, surface::RuntimeAction::make<Tag::quit_timer>(NIMBREL_QUIT_TIMER_START));
  }
  return made;
}

void freeSurface(SurfaceHandle* record) noexcept {
  closeInspector(*record);
  surface::CoreSurface::destroy(record->core);
  Unmake{}(record);
}

}  // namespace nimbrel::embed
