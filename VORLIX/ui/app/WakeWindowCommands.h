#pragma once

// The wake window over the test control, as the voice controller will
// open it when it hears the wake phrase: "wake-window" {} opens one over the
// voice controller's state unless one is open; "voice-state" {state:
// "idle"|"recording"|"denied"|"unavailable", message} sets that state;
// "state" gains "wakeWindow" {open, dismissals, frame: [x, y, w, h] on the
// screen, label}, the frame and label null while none is open.

namespace vorlix::ui {

// Once, before the test control answers.
void addWakeWindowCommands();

}  // namespace vorlix::ui
