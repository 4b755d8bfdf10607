#pragma once

// Each tab's pane-activity summary as the test control reads it: "activity",
// the summary's fields with dates as ISO-8601 text, or null for a tab that
// is not a terminal window's.

namespace vorlix::ui {

// Once, before the test control answers.
void addTabActivityReadout();

}  // namespace vorlix::ui
