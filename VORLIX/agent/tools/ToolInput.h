#pragma once

// How every tool body reads its input object, and the key specs of the
// tools that press keys ("^c", "ctrl+shift+t", "enter" with ["shift"]).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "bridge/Input.h"
#include "bridge/InputKeys.h"

namespace vorlix {

// The member as text trimmed of white space and line ends; none when it is
// missing, not text, or blank.
std::optional<std::string> toolInputString(const nlohmann::json& input, std::string_view key);
// An integer member, or a finite number cut toward zero and clamped to 64
// bits; none for anything else (a numeric text, a boolean among them).
std::optional<std::int64_t> toolInputInt(const nlohmann::json& input, std::string_view key);

struct TerminalKeySpec {
  Input::Key key = Input::Key::enter;
  // Of ctrl, alt, shift and super only.
  Input::Mods mods;
  friend bool operator==(const TerminalKeySpec&, const TerminalKeySpec&) = default;
};

// The key `text` names with the modifiers of `modifiers` and of the text
// itself; none (unknown) when the key or any modifier name is unknown.
std::optional<TerminalKeySpec> parseTerminalKeySpec(std::string_view text, std::span<const std::string> modifiers);
// What the key types on its own; none for a key that types nothing.
std::optional<std::string> keyText(Input::Key key);
// "ctrl+alt+shift+super+" as held, then the key's name: "ctrl+c".
std::string keySpecDisplayName(const TerminalKeySpec& spec);

}  // namespace vorlix
