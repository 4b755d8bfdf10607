#pragma once

// The cells of the OSC 8 hyperlink under the pointer, found in the
// terminal's pages while the terminal lock is held, right after the
// snapshot was refreshed.

#include "base/Error.h"
#include "renderer/LinkCellSet.h"
#include "renderer/RenderState.h"
#include "terminal/Screen.h"

namespace nimbrel::renderer {

// The modifier word that shows OSC 8 links: super alone.
inline constexpr std::uint16_t osc8_link_mods = 8;

// Adds every viewport cell of the first `rows` rows linked to the same
// hyperlink as the cell under the pointer, when the pointer is over a
// hyperlink cell with super alone held. OutOfMemory; the cells added stay.
[[nodiscard]] Result<void> addOsc8Links(const terminal::Screen& screen, std::uint16_t rows, const MouseState& mouse,
                                        LinkCellSet& out) noexcept;

}  // namespace nimbrel::renderer
