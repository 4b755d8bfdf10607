#pragma once

// The split tree of each tab as the test control reads it: "tree", null for
// an empty tree, {"pane": ID} for a leaf, or {"split": {"direction",
// "ratio", "left", "right"}}, "zoomed", the zoomed pane's id or null, and
// "broadcasting", whether what is typed goes to all its panes.
// Also the drop a drag would make, driven without one: "perform" with
// "splitDidDrop:", the dragged pane ("payload"), the pane dropped on
// ("destination") and its "zone" (top, bottom, left or right).

#include "ui/app/TestControl.h"

namespace vorlix {
class TerminalController;
}

namespace vorlix::ui {

// Once, before the test control answers.
void addSplitTreeReadout();

// Answers `request` when it performs a drop on `controller`; false for
// another action.
bool performSplitDrop(const Json& request, TerminalController& controller, const TestControl::Reply& reply);

}  // namespace vorlix::ui
