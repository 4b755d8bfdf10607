#pragma once

// What each tab's title bar shows of its focused pane, as the test control
// reads it: the tab's bell, whether it is its window's front tab, its
// tooltip and the folder it stands for.

namespace vorlix::ui {

// Once, before the test control answers.
void addTabTitleReadout();

}  // namespace vorlix::ui
