#pragma once

// A window's command palette as the test control reads it: the window's
// "palette" while one is shown over it: whether it is open, the query, the
// rows (title, subtitle, badge), the selected index and the argument being
// typed (its prompt and value); null while none is shown. The quick
// switcher's palette answers as its "quickSwitcher" instead.

#include "ui/app/TestControl.h"

namespace vorlix::ui {

Json paletteReadout(QWidget* window);
// The same of the quick switcher's palette, its "quickSwitcher".
Json quickSwitcherReadout(QWidget* window);

// Once, before the test control answers.
void addPaletteReadout();

}  // namespace vorlix::ui
