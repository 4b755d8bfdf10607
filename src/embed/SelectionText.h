#pragma once

// Text read out of a surface for the application, and where a read range
// lies on the surface. The reads run under the surface's renderer-state lock.

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "surface/CoreSurface.h"
#include "terminal/Pin.h"
#include "terminal/Screen.h"
#include "terminal/Selection.h"

namespace nimbrel::embed {

// The cell of `screen` that `point` names; none when its region holds no
// such cell. An exact point is held to the grid first.
std::optional<terminal::Pin> pointToPin(const nimbrel_point_s& point, const terminal::Screen& screen) noexcept;

// Fills `out` with the plain text of `selection`, a range of the active
// screen, soft-wrapped rows joined, and its place in the viewport in points
// and cells; a range outside the viewport is unplaced. False, logged, and
// `out` untouched when the text cannot be made.
[[nodiscard]] bool readSelectionText(const surface::CoreSurface& core, const terminal::Selection& selection,
                                     nimbrel_text_s& out) noexcept;

// `text` as the application's own (text_len + 1 bytes of the global
// allocator), unplaced, its span its length. OutOfMemory.
[[nodiscard]] Result<nimbrel_text_s> unplacedText(std::string_view text) noexcept;

}  // namespace nimbrel::embed
