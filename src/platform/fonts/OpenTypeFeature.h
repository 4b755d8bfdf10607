#pragma once

#include <array>
#include <cstdint>

namespace nimbrel::platform::fonts {

// A feature setting for shaping: a four-byte tag such as "liga" and its
// value (0 off, 1 on, more picks an alternate).
struct OpenTypeFeature {
  std::array<char, 4> tag{};
  std::uint32_t value = 0;

  friend bool operator==(const OpenTypeFeature&, const OpenTypeFeature&) = default;
};

}  // namespace nimbrel::platform::fonts
