#pragma once

// The panes of the application's windows as the test control reads them:
// each frame's pages as its tabs and the leaves of a page's split tree as
// its panes, the rows of a pane's viewport, and of each pane its renderer,
// the rectangle of its canvas in the pixels of a grab of its window, its
// cell size, the frames it painted, its content scale, its pointer, and what
// the core reported of it (working directory, bell, renderer health,
// progress, key tables and sequence, search, read-only mode, the exited
// child, the hovered link and the cell size in logical pixels), its
// runtime (null before the runtime registry knows it), its command queue
// (the entries waiting and the chip's label, null without a chip), and the
// pills floating over it. A pane is
// focused as its core surface was last told; a pane its page shows in no
// widget has null for the keys its widget gives.

namespace vorlix::ui {

// Once, before the test control answers.
void addPaneReadout();

}  // namespace vorlix::ui
