#pragma once

// The desktop's window background colour, which stands in for the
// configuration's background where it has none. The interface registers the
// palette's colour at start; until then it is the light palette's. Main
// thread.

#include "base/Rgba.h"

namespace vorlix {

Rgba platformWindowBackgroundColor();
void registerPlatformWindowBackgroundColor(Rgba color);

}  // namespace vorlix
