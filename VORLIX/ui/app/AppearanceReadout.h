#pragma once

// The application's look and its configuration errors as the test
// control's "state" gives them: "appearance" {application: "light", "dark"
// or null, effective, paletteWindowLightness: 0 to 1} and "configErrors"
// {errors, visible}.

namespace vorlix {
class AppDelegate;
}

namespace vorlix::ui {

// Once, before the test control answers; `delegate` outlives the control.
void addAppearanceReadout(const AppDelegate& delegate);

}  // namespace vorlix::ui
