#pragma once

// The quick terminal as the test control's "state" gives it, once made:
// "quickTerminal" {"visible", "frame": [x, y, width, height] of its window
// in global screen pixels while shown, else null, "panes": the ids of its
// panes in tree order}; null before it is made.

namespace vorlix {
class AppDelegate;
}

namespace vorlix::ui {

// Once, before the test control answers; `delegate` outlives it.
void addQuickTerminalReadout(const AppDelegate& delegate);

}  // namespace vorlix::ui
