#pragma once

// How the icons of the nerd fonts are fitted into cells: powerline
// separators stretched to the cell so that neighbours join without seams,
// the other icon sets scaled alike into one cell, or two when there is room.

#include <optional>

#include "font/Constraint.h"

namespace nimbrel::font {

// The icon's constraint; nothing for a code point that is no such icon.
std::optional<Constraint> nerdFontConstraint(char32_t codepoint) noexcept;

}  // namespace nimbrel::font
