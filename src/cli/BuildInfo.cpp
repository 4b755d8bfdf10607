/*
 * Gathers the compiler's version macros, the build mode and the version strings into one constant
 * record that callers share.
 */
#include "cli/BuildInfo.h"

#include "base/CoreVersion.h"

namespace nimbrel::cli {

namespace {

#define NIMBREL_STRINGIFY_(x) #x
// The extra step lets the argument expand first; applying # directly would give the macro's name
// instead of its number.
#define NIMBREL_STRINGIFY(x) NIMBREL_STRINGIFY_(x)

#if defined(__clang__)
// Clang defines __GNUC__ too, so it has to be tested for before falling back to gcc.
constexpr std::string_view toolchain = "clang";
constexpr std::string_view toolchain_version =
    NIMBREL_STRINGIFY(__clang_major__) "." NIMBREL_STRINGIFY(__clang_minor__) "." NIMBREL_STRINGIFY(__clang_patchlevel__);
#else
constexpr std::string_view toolchain = "gcc";
constexpr std::string_view toolchain_version =
    NIMBREL_STRINGIFY(__GNUC__) "." NIMBREL_STRINGIFY(__GNUC_MINOR__) "." NIMBREL_STRINGIFY(__GNUC_PATCHLEVEL__);
#endif

}  // namespace

const BuildInfo& buildInfo() noexcept {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const BuildInfo build_info{
      .app_name = "VORLIX",
      .app_version = applicationVersion(),
      .commit = buildCommit(),
      .commit_link_prefix = "https://github.com/tobrennik/vorlix/commit/",
      .core_version = coreVersionString(),
      .channel = "tip",
      .toolchain = toolchain,
      .toolchain_version = toolchain_version,
#ifdef NDEBUG
      .build_mode = "ReleaseFast",
#else
      .build_mode = "Debug",
#endif
      .app_runtime = "none",
      .font_engine = "fontconfig_freetype",
      .renderer = "renderer.generic.Renderer(renderer.OpenGL)",
      .event_loop = "epoll",
  };
  return build_info;
}

}  // namespace nimbrel::cli
