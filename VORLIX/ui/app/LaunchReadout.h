#pragma once

// The launch and the instance lock as the test control's "state" gives
// them: "launch" {finished, deferredDone, activated, safeMode, notInBuild}
// and "instance" {lockBound}.

namespace vorlix {
class AppDelegate;
}

namespace vorlix::ui {

// Once, before the test control answers; `delegate` outlives the control.
void addLaunchReadout(const AppDelegate& delegate);

}  // namespace vorlix::ui
