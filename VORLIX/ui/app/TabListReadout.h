#pragma once

// The left sidebar's tab list of each tab as the test control reads it:
// "tabList" is null while the sidebar is collapsed or absent, else the
// column's width, the names of its items in order, its rows' titles, whether each is the
// active one and its centre on the screen, the close-tabs bar's centre
// (null without the bar), whether its menu is open with each item's title
// and centre, and the broadcast bar's text.

namespace vorlix::ui {

// Once, before the test control answers.
void addTabListReadout();

}  // namespace vorlix::ui
