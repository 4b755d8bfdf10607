#pragma once

#include <cstdint>

namespace vorlix {

// A window as the logic modules name it, without its widget: the interface
// gives each of its windows one value for its life.
struct WindowId {
  std::uint64_t value = 0;

  friend auto operator<=>(const WindowId&, const WindowId&) = default;
};

}  // namespace vorlix
