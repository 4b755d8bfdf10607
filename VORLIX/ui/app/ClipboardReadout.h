#pragma once

// What the test control's `state` shows of the clipboards and menus: under
// "clipboard" the plain text of the standard clipboard and of the
// selection (null without one), under "contextMenu" the titles and enabled
// flags of the pane's open context menu (empty while none is open).

namespace vorlix::ui {

// Once, before the test control answers.
void addClipboardReadout();

}  // namespace vorlix::ui
