#pragma once

// Colour themes of other terminals turned into themes in the core's
// configuration syntax: one "key = #RRGGBB" line per colour present, the
// palette as "palette = N=#RRGGBB", lines ending in a line feed.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

// An iTerm2 colour preset, a property list in XML or binary form. None for
// bytes that are no such list, a list without "Background Color" and
// "Ansi 0 Color", or one without any colour.
std::optional<std::string> convertITermColorsTheme(std::span<const std::uint8_t> bytes);

// An Alacritty colour scheme in TOML or YAML. None when it gives neither a
// background nor any normal colour.
std::optional<std::string> convertAlacrittyTheme(std::string_view text);

}  // namespace vorlix
