#pragma once

// How far a scroll moves: a factor for precise devices (track pads) and one
// for wheel steps.

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct MouseScrollMultiplier {
  static constexpr double default_precision = 1.0;
  static constexpr double default_discrete = 3.0;

  double precision = default_precision;
  double discrete = default_discrete;

  // Updates this value from "precision:0.5,discrete:2" (a field not named
  // keeps its value; an empty one takes its default), or from one number for
  // both ("2"). Changes nothing on failure: InvalidValue when the text is
  // neither, the field list's quoting errors as they are.
  [[nodiscard]] Result<void> parse(std::optional<std::string_view> text) noexcept;

  // "precision:1,discrete:3".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(MouseScrollMultiplier, MouseScrollMultiplier) = default;
};

}  // namespace nimbrel::config
