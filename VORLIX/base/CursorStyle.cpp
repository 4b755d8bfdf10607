/*
 * Looks up a style's spelling in a table indexed by the enumerator's value.
 */
#include "base/CursorStyle.h"

namespace vorlix {

namespace {

// Names follow the enumerator order; a missing one would still compile, leaving an empty name at
// the end.
constexpr std::array<std::string_view, allCursorStyles.size()> cursorStyleNames = {
    "default",    "grabIdle",   "grabActive",   "horizontalText",  "verticalText", "link",
    "resizeLeft", "resizeRight", "resizeUp",    "resizeDown",      "resizeUpDown", "resizeLeftRight",
    "contextMenu", "crosshair",  "operationNotAllowed",
};

}  // namespace

std::string_view cursorStyleName(CursorStyle style) { return cursorStyleNames.at(static_cast<std::size_t>(style)); }

}  // namespace vorlix
