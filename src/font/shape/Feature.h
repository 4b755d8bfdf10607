#pragma once

// One OpenType feature setting as the user configures it: a four-byte tag
// such as "liga" and its value (0 off, 1 on, more picks an alternate).

#include <array>
#include <cstdint>

namespace nimbrel::font::shape {

struct Feature {
  std::array<char, 4> tag{};
  std::uint32_t value = 0;

  friend bool operator==(const Feature&, const Feature&) = default;
};

}  // namespace nimbrel::font::shape
