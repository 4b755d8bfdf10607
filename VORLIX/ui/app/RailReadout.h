#pragma once

// The project rail of each tab as the test control reads it: "rail" is null
// without a rail, else its width, the names of its tiles in order and the
// centres of their squares on the screen, whether
// the more button shows and its badge (null without one), whether the find
// button shows, the toggle's symbol and help, whether the add menu is open
// with its titles ("---" for a divider) and their centres on the screen,
// and the centres of the more, add
// and toggle buttons on the screen, for clicks.

namespace vorlix::ui {

// Once, before the test control answers.
void addRailReadout();

}  // namespace vorlix::ui
