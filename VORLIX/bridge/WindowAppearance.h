#pragma once

// The appearance of terminal windows by the configuration's "window-theme".

#include <nimbrel/nimbrel.h>

#include <optional>

#include "base/Appearance.h"
#include "base/Rgba.h"

namespace vorlix {

// "light" and "dark" as named; "auto" light only for a background brighter
// than 0.5 (0.5 itself is dark); nothing without a configuration or for any
// other theme ("system"), and the window keeps the desktop's appearance.
std::optional<Appearance> windowAppearanceForConfig(nimbrel_config_t config, Rgba background);

}  // namespace vorlix
