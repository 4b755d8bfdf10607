#pragma once

// A change to a font metric: a percentage ("20%", the metric times 1.2) or a
// number of pixels added to it ("-2").

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct MetricModifier {
  struct Percent {
    double factor;
    friend constexpr bool operator==(Percent, Percent) = default;
  };
  struct Absolute {
    std::int32_t pixels;
    friend constexpr bool operator==(Absolute, Absolute) = default;
  };

  std::variant<Percent, Absolute> value;

  // "n%" is the factor 1 + n/100, and 0 for n of -100 or less; anything else
  // a signed 32-bit integer. InvalidFormat for a text that is neither.
  [[nodiscard]] static Result<MetricModifier> parse(std::optional<std::string_view> text) noexcept;

  // Pixels as a signed integer ("-2"); a factor as the percentage it was read
  // from, (factor - 1) * 100 as the shortest number that reads back, and "%".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const MetricModifier&, const MetricModifier&) = default;
};

}  // namespace nimbrel::config
