#pragma once

// A position named in one of the page list's coordinate spaces. The active
// area is the last `rows` rows of the list, history everything above it,
// screen all rows, and viewport the `rows` rows shown from the viewport's top.

#include <cstdint>

namespace nimbrel::terminal::point {

enum class Tag : std::uint8_t { active = 0, viewport = 1, screen = 2, history = 3 };

struct Point {
  Tag tag = Tag::active;
  std::uint16_t x = 0;
  std::uint32_t y = 0;

  constexpr bool operator==(const Point&) const = default;
};

}  // namespace nimbrel::terminal::point
