#pragma once

// One modifier name with an optional side, as the key-remap value writes it:
// "ctrl", "left_ctrl", "right_option".

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "input/Mods.h"

namespace nimbrel::input {

struct SidedModifier {
  enum class Modifier : std::uint8_t { shift, ctrl, alt, super };

  Modifier mod = Modifier::shift;
  std::optional<Mods::Side> side;

  // The side before the first "_" ("left" or "right"; empty means none), the
  // modifier word after it. The lock keys are no modifiers here. InvalidMod
  // for an unknown modifier or side.
  [[nodiscard]] static Result<SidedModifier> parse(std::string_view text) noexcept;

  friend bool operator==(const SidedModifier&, const SidedModifier&) = default;
};

}  // namespace nimbrel::input
