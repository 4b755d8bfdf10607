#pragma once

#include "base/Geometry.h"

namespace vorlix {

// `frame` fitted into a screen's visible frame: no larger than it, and moved
// only as far as needed to lie inside it.
Rect constrainToScreen(const Rect& frame, const Rect& visibleFrame);

}  // namespace vorlix
