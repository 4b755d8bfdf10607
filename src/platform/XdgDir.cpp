/*
 * Resolves one per-user base directory, trying the caller's home, then the kind's variable, then
 * the home that homeDir finds. The first source that applies decides, and later ones are not
 * consulted.
 */
#include "platform/XdgDir.h"

#include <array>

#include "platform/HomeDir.h"

namespace nimbrel::platform {

namespace {

struct KindPlace {
  std::string_view variable;
  std::string_view below_home;
};

constexpr KindPlace placeOf(xdg::Kind kind) {
  switch (kind) {
    case xdg::Kind::config:
      return {"XDG_CONFIG_HOME", ".config"};
    case xdg::Kind::cache:
      return {"XDG_CACHE_HOME", ".cache"};
    case xdg::Kind::state:
      return {"XDG_STATE_HOME", ".local/state"};
    case xdg::Kind::data:
      return {"XDG_DATA_HOME", ".local/share"};
  }
  return {};
}

// A home of exactly 1024 bytes still fits.
constexpr std::size_t home_capacity = 1024;

}  // namespace

Result<AllocatedPath> xdgDir(Allocator& allocator, const Environment& environment, xdg::Kind kind,
                             const xdg::Options& options) noexcept {
  const KindPlace place = placeOf(kind);
  // An absent sub-path and an empty one are treated alike.
  const std::string_view subdir = options.subdir.value_or("");
  if (options.home) return AllocatedPath::join(allocator, {*options.home, place.below_home, subdir});

  const std::optional<std::string_view> base = environment.variable(place.variable);
  // The variable replaces home and default together: "/tmp/c/" with "nimbrel/sentry" gives
  // "/tmp/c/nimbrel/sentry", without ".cache".
  if (base && !base->empty()) return AllocatedPath::join(allocator, {*base, subdir});

  std::array<char, home_capacity> buffer;
  const std::optional<std::string_view> home = TRY(homeDir(environment, buffer));
  if (!home) return fail(Error::NoHomeDir);
  return AllocatedPath::join(allocator, {*home, place.below_home, subdir});
}

}  // namespace nimbrel::platform
