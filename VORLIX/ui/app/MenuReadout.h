#pragma once

// The menu bar as the test control reads and drives it: "state" gains
// "menus", the active window's menus as they show once opened (each item's
// title, enabled, check mark, hidden, shortcut in Qt's portable text and
// submenu, or {"separator":true}), and the "menu" command chooses the item
// at a path of titles as a click does, answering "no such item" or
// "disabled" when it cannot.

namespace vorlix::ui {

// Once, before the test control answers.
void addMenuReadout();

}  // namespace vorlix::ui
