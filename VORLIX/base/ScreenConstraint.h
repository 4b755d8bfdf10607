#pragma once

#include "base/Geometry.h"

namespace vorlix {

// `frame` fitted into a screen's visible frame: no larger than it, and moved
// only as far as needed to lie inside it.
Rect constrainToScreen(const Rect& frame, const Rect& visibleFrame);

// Whether panels reserve room on a screen of that frame and visible frame,
// where the Dock would: at its left or right, or more than 5 points at its
// top or bottom (Linux windows carry their own menu bars).
bool hasDock(const Rect& frame, const Rect& visibleFrame);

}  // namespace vorlix
