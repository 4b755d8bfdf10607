#pragma once

// The panes of the application's windows as the test control reads them:
// each window's one pane as its one tab, the rows of a pane's viewport, and
// of each pane its renderer, the rectangle of its canvas in the pixels of a
// grab of its window, its cell size, the frames it painted, its content
// scale and its pointer. A pane is focused as its core surface was last told.

namespace vorlix::ui {

// Once, before the test control answers.
void addPaneReadout();

}  // namespace vorlix::ui
