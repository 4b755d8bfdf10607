#pragma once

// The terminal windows as the test control reads and drives them: of each
// frame whether it is decorated, maximized, which tab is selected, whether it
// floats, and the fullscreen mode its selected tab is in ("fullscreen", null
// outside fullscreen); of each tab its window style, restorable flag,
// project, workspace and tab scope, focused pane, shortcut glyphs
// ("keyEquivalent"), rectangle in the tab strip and, once it has one, its
// floating pane ({"visible"}) and whether it is in pane fullscreen
// ("paneFullscreen", null without a sidebar layout); the window zoom
// ("windowZoom" of "state"); the "perform" command, which sends a
// controller action by its selector to the key tab's controller or to the
// tab given; and the "validate" command, which answers how that controller
// shows a menu item of the action ({"enabled", "state", "title"}).

#include <string>

namespace vorlix::ui {

class TabPage;

// "t" and the page's number: the same for the page's life.
std::string tabIdOf(const TabPage& page);

// Once, before the test control answers.
void addTabReadout();

}  // namespace vorlix::ui
