#pragma once

// The split divider's colour where the configuration names none.

#include "base/Rgba.h"

namespace vorlix {

// The background 8 % darker when it is light (luminance above 0.5), else
// 40 % darker.
Rgba derivedDividerColor(Rgba background);

}  // namespace vorlix
