#pragma once

// The words that name a modifier in key triggers and in the key-remap value,
// compared byte for byte.

#include <optional>
#include <string_view>

#include "input/Mods.h"

namespace nimbrel::input {

// "shift"; "ctrl", "control"; "alt", "opt", "option"; "super", "cmd",
// "command"; "caps_lock"; "num_lock".
[[nodiscard]] std::optional<Mods::Bit> modifierOfWord(std::string_view word) noexcept;

}  // namespace nimbrel::input
