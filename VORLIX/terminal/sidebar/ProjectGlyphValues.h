#pragma once

// What a project's picture falls back to without an image: its initial and
// its own colour.

#include <optional>
#include <string>

#include "base/Rgba.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {

// The first character of the trimmed name, upper-cased (which can give more
// than one letter); "•" for a blank name. Never empty.
std::string glyphInitial(const TerminalProject& project);

// The opaque sRGB colour written in `colorHex` as six hexadecimal digits,
// optionally after a "#" and between spaces or tabs; none for anything else.
std::optional<Rgba> glyphColor(const TerminalProject& project);

}  // namespace vorlix
