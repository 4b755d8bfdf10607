#pragma once

// Every terminal window's left sidebar: its page gets the project rail over
// a sidebar model of its own, and its controller a sidebar layout that
// counts the rail's width in the window's natural size and collapses the
// tab list. Install once the project directory is installed.

namespace vorlix::ui {

void installLeftSidebars();

}  // namespace vorlix::ui
