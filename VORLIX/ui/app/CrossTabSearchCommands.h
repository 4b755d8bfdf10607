#pragma once

// The test control's hold on the "Search All Tabs" window. The request
// {"cmd":"panes","op":"showCrossTabSearch"[,"query":Q][,"regex":B]
// [,"caseSensitive":B][,"search":B]} sets the toggles given, shows the
// window as the pane's menu item does (no query: as with nothing
// selected) and then searches when "search" is true. The `state` read-out
// "crossTabSearch" gives the open window's query, toggles, results, count,
// error, busy flag and the number of search windows open, or null.

#include "ui/app/TestControl.h"

namespace vorlix::ui {

// The "panes" request above when `request` is one, answered through `reply`;
// false, with `reply` untouched, for any other.
bool runCrossTabSearchRequest(const Json& request, TestControl::Reply& reply);

// Once, before the test control answers.
void addCrossTabSearchReadout();

}  // namespace vorlix::ui
