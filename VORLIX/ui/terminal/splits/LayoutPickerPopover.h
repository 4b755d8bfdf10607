#pragma once

// The layout picker of a terminal window, in a popup just under the top-left
// corner of the window's content. The window's "showLayoutPicker:" action
// opens it, or closes the one open. Main thread.

namespace vorlix {
class TerminalController;
}

namespace vorlix::ui {

class LayoutPickerView;

// Gives terminal windows the "showLayoutPicker:" action.
void installLayoutPickerAction();
void toggleLayoutPicker(TerminalController& controller);
// The picker on screen, or null.
LayoutPickerView* openLayoutPicker();

}  // namespace vorlix::ui
