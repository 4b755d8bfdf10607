#include "cli/BuildInfo.h"

#include <algorithm>
#include <array>

#include "base/CoreVersion.h"

#ifndef NIMBREL_COMMIT
#error "the build names the commit it is made from"
#endif

namespace nimbrel::cli {

namespace {

#define NIMBREL_STRINGIFY_(x) #x
#define NIMBREL_STRINGIFY(x) NIMBREL_STRINGIFY_(x)

#if defined(__clang__)
constexpr std::string_view toolchain = "clang";
constexpr std::string_view toolchain_version =
    NIMBREL_STRINGIFY(__clang_major__) "." NIMBREL_STRINGIFY(__clang_minor__) "." NIMBREL_STRINGIFY(__clang_patchlevel__);
#else
constexpr std::string_view toolchain = "gcc";
constexpr std::string_view toolchain_version =
    NIMBREL_STRINGIFY(__GNUC__) "." NIMBREL_STRINGIFY(__GNUC_MINOR__) "." NIMBREL_STRINGIFY(__GNUC_PATCHLEVEL__);
#endif

constexpr std::string_view commit = NIMBREL_COMMIT;
constexpr std::string_view core_version_infix = "-HEAD-+";

// The core's version, then the commit it was built from.
constexpr auto core_version_text = [] {
  std::array<char, core_version.size() + core_version_infix.size() + commit.size()> text{};
  auto end = std::copy(core_version.begin(), core_version.end(), text.begin());
  end = std::copy(core_version_infix.begin(), core_version_infix.end(), end);
  std::copy(commit.begin(), commit.end(), end);
  return text;
}();

constexpr BuildInfo build_info{
    .app_name = "VORLIX",
    .app_version = core_version,
    .commit = commit,
    .commit_link_prefix = "https://github.com/tobrennik/vorlix/commit/",
    .core_version = {core_version_text.data(), core_version_text.size()},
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

}  // namespace

const BuildInfo& buildInfo() noexcept { return build_info; }

}  // namespace nimbrel::cli
