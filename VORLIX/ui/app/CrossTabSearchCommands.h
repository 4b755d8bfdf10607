#pragma once

// The test control's hold on the "Search All Tabs" window. The request
// {"cmd":"panes","op":"showCrossTabSearch"[,"query":Q][,"regex":B]
// [,"caseSensitive":B][,"search":B]} sets the toggles given, shows the
// window as the pane's menu item does (no query: as with nothing
// selected) and then searches when "search" is true. The `state` read-out
// "crossTabSearch" gives the open window's query, toggles, results, count,
// error, busy flag and the number of search windows open, or null.

namespace vorlix::ui {

// Once, before the test control answers.
void addCrossTabSearchCommands();

}  // namespace vorlix::ui
