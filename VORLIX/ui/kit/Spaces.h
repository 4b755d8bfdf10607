#pragma once

// The workspaces a window is on. Linux desktops offer no service to ask, so
// the list is always empty.

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix::ui {

struct CGSSpace {
  std::int64_t rawValue = 0;

  bool operator==(const CGSSpace&) const = default;
  std::string description() const { return "SpaceID(" + std::to_string(rawValue) + ")"; }

  // The spaces of the window numbered `windowNumber`, of the kinds in
  // `mask`: none known.
  static std::vector<CGSSpace> list(std::uint32_t /*windowNumber*/, int /*mask*/) { return {}; }
};

}  // namespace vorlix::ui
