#pragma once

// A terminal window's theme menu button as the test control reads it: the
// window's "themeMenu": its rectangle in the window, the symbol it shows,
// whether in the main window's colour, and whether its menu is open; null
// for a window without one.

namespace vorlix::ui {

// Once, before the test control answers.
void addThemeMenuReadout();

}  // namespace vorlix::ui
