#pragma once

// Every terminal window's sidebars: its page gets the project rail over a
// sidebar model of its own, the right sidebar, and the layout that places
// both beside its content; its controller answers that layout for its
// toggles, its menus and the window's natural size, and reaches both
// sidebars' models for the commands that act on them. Install once the
// project directory is installed.

namespace vorlix::ui {

void installLeftSidebars();

}  // namespace vorlix::ui
