/*
 * Walks the theme folders by counting through the locations and working out each path only when it
 * is reached. A location without a path is skipped, while running out of memory is returned to the
 * caller.
 */
#include "config/ThemeDirIterator.h"

#include "platform/XdgDir.h"

namespace nimbrel::config {

namespace {

// Must equal the number of Location enumerators, whose values run from 0 in search order.
constexpr std::uint8_t location_count = 2;

}  // namespace

Result<std::optional<ThemeDirIterator::Dir>> ThemeDirIterator::next() noexcept {
  while (next_location_ < location_count) {
    // Moves on before the path is worked out, so a location that fails or has no folder is not
    // tried again.
    const auto location = Location(next_location_++);
    if (std::optional<platform::AllocatedPath> path = TRY(pathOf(location))) {
      return Dir{location, std::move(*path)};
    }
  }
  return std::nullopt;
}

Result<std::optional<platform::AllocatedPath>> ThemeDirIterator::pathOf(Location location) const noexcept {
  switch (location) {
    case Location::user: {
      Result<platform::AllocatedPath> path =
          platform::xdgDir(allocator_, environment_, platform::xdg::Kind::config, {.subdir = "nimbrel/themes"});
      if (path) return std::move(*path);
      // A home directory too long for its buffer is treated as exhausted memory.
      if (path.error() == Error::OutOfMemory || path.error() == Error::BufferTooSmall) return fail(Error::OutOfMemory);
      // Other errors mean the user has no such folder, so the walk goes on to the resources.
      return std::nullopt;
    }
    case Location::resources:
      if (!resources_dir_) return std::nullopt;
      return TRY(platform::AllocatedPath::join(allocator_, {*resources_dir_, "themes"}));
  }
  return std::nullopt;
}

}  // namespace nimbrel::config
