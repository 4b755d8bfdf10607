#pragma once

// The terminal windows as the test control reads and drives them: of each
// frame whether it is decorated, which tab is selected and whether it floats;
// of each tab its window style, restorable flag, project, workspace and tab
// scope, focused pane, shortcut glyphs ("keyEquivalent") and rectangle in
// the tab strip; and the "perform" command, which sends a controller action
// by its selector to the key tab's controller or to the tab given.

#include <string>

namespace vorlix::ui {

class TabPage;

// "t" and the page's number: the same for the page's life.
std::string tabIdOf(const TabPage& page);

// Once, before the test control answers.
void addTabReadout();

}  // namespace vorlix::ui
