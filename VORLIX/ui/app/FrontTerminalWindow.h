#pragma once

// The terminal windows as the application delegate's key handler and the
// bell ask about them. Main thread.

class QWidget;

namespace vorlix::ui {

// Whether the active window is a terminal window (the quick terminal's
// too), or a sheet or dialog of one, whose own widgets take its keys.
bool terminalWindowIsActive();
// The frame of the controller new tabs would join, which stays while the
// application is in the background: the one a bell marks. Null without one.
QWidget* preferredTerminalFrame();

}  // namespace vorlix::ui
