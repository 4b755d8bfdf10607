#pragma once

// The faults of a window's layout that a look at it would find, for the test
// control's "layout-lint": every visible widget whose text needs more room
// than it has, or than its ancestors show of it, and is not elided ("kind":
// "text"), and every pair of visible
// widgets that one layout places side by side and that overlap ("kind":
// "overlap"). Each widget is given as {"object", "class", "text",
// "geometry": [x, y, width, height]} in the window's coordinates; a text
// fault adds the room it "needs" as [width, height]. An empty list: nothing
// is cut and nothing overlaps.

#include "ui/app/TestControl.h"

class QWidget;

namespace vorlix::ui {

Json layoutLint(const QWidget& window);

}  // namespace vorlix::ui
