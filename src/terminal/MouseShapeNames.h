#pragma once

// The names an OSC 22 command may give a pointer shape: CSS cursor names and
// X11 cursor-font names.

#include <optional>
#include <string_view>

#include "terminal/MouseShape.h"

namespace nimbrel::terminal {

// The shape `name` names, matched exactly and case-sensitively; none for any
// other name.
std::optional<MouseShape> mouseShapeFromName(std::string_view name) noexcept;

}  // namespace nimbrel::terminal
