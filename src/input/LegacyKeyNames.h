#pragma once

// The key names of the older trigger syntax ("up", "kp_1", "zero",
// "physical:up").

#include <optional>
#include <string_view>

#include "input/Trigger.h"

namespace nimbrel::input {

// The key of an older name, matched byte for byte, if it is one.
[[nodiscard]] std::optional<Binding::Trigger::Key> keyFromLegacyName(std::string_view name) noexcept;

}  // namespace nimbrel::input
