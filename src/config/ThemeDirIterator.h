#pragma once

// The folders that hold theme files, in the order they are searched: the
// user's first, then the one among the resources. Whoever looks for themes
// walks them through this iterator.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::config {

class ThemeDirIterator {
 public:
  enum class Location : std::uint8_t { user, resources };

  struct Dir {
    Location location;
    platform::AllocatedPath path;
  };

  // `resources_dir` is the resources folder start-up found, if any.
  ThemeDirIterator(Allocator& allocator, const platform::Environment& environment,
                   std::optional<std::string_view> resources_dir) noexcept
      : allocator_(allocator), environment_(environment), resources_dir_(resources_dir) {}

  // The next folder, with its path in the iterator's allocator; whether it
  // exists is the caller's to find out. A location without a folder (no home
  // directory, no resources folder) is passed over for good. Nothing once
  // both are done. OutOfMemory.
  [[nodiscard]] Result<std::optional<Dir>> next() noexcept;

 private:
  [[nodiscard]] Result<std::optional<platform::AllocatedPath>> pathOf(Location location) const noexcept;

  Allocator& allocator_;
  const platform::Environment& environment_;
  std::optional<std::string_view> resources_dir_;
  std::uint8_t next_location_ = 0;
};

}  // namespace nimbrel::config
