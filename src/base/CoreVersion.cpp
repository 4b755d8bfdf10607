/*
 * Provides the version texts from two macros that the build has to define, or compilation stops.
 * The views returned point to static data, so they stay valid while the program runs.
 */
#include "base/CoreVersion.h"

#include <algorithm>
#include <array>

#ifndef NIMBREL_COMMIT
#error "the build names the commit it is made from"
#endif
#ifndef NIMBREL_APP_VERSION
#error "the build names the application's version"
#endif

namespace nimbrel {

namespace {

constexpr std::string_view commit = NIMBREL_COMMIT;
constexpr std::string_view infix = "-HEAD-+";

// Joined at compile time into an array of exactly the three lengths; no NUL ends it, so readers
// must go by the view's size.
constexpr auto version_text = [] {
  std::array<char, core_version.size() + infix.size() + commit.size()> text{};
  auto end = std::copy(core_version.begin(), core_version.end(), text.begin());
  end = std::copy(infix.begin(), infix.end(), end);
  std::copy(commit.begin(), commit.end(), end);
  return text;
}();

}  // namespace

std::string_view applicationVersion() noexcept { return NIMBREL_APP_VERSION; }

std::string_view buildCommit() noexcept { return commit; }

std::string_view coreVersionString() noexcept { return {version_text.data(), version_text.size()}; }

}  // namespace nimbrel
