#pragma once

// The terminal windows as the application delegate's key handler and the
// bell ask about them. Main thread.

class QWidget;

namespace vorlix::ui {

// Whether the active window is a terminal window (the quick terminal's
// too), or a sheet or dialog of one, whose own widgets take its keys.
bool terminalWindowIsActive();
// The top-level window of the front terminal window (a tab's frame); null
// without one.
QWidget* frontTerminalWindow();

}  // namespace vorlix::ui
