#pragma once

// A tab's context menu as the test control reads and drives it: the
// "tab-menu" command opens the menu model of the tab given as a right click
// on it does, without showing it, and answers its items ({"title",
// "identifier", "action", "enabled", "state", "separator", "submenu"});
// with "choose" (an identifier or a title, submenus searched too) it
// performs that item, and with "color" it picks that swatch of the palette.
// Each tab's "editing" says whether an inline title editor is open on it.

namespace vorlix::ui {

// Once, before the test control answers.
void addTabMenuReadout();

}  // namespace vorlix::ui
