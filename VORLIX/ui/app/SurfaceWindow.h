#pragma once

// The application's window until its terminal windows exist: a main window
// titled "VORLIX" showing one pane, which has the focus. It is the pane's
// window context: it floats on request and goto-window walks it.

#include <memory>

class QMainWindow;

namespace vorlix {
class MenuShortcutManager;
class SurfaceViewModel;
}

namespace vorlix::ui {

// Shows it, 900 x 600 logical pixels, and asks for its activation. The
// pane's key chords may perform the menu actions of `menuShortcuts`.
std::unique_ptr<QMainWindow> openSurfaceWindow(std::shared_ptr<SurfaceViewModel> pane,
                                               MenuShortcutManager* menuShortcuts = nullptr);

// The test control's "floating" key of each window: whether it floats on
// top, none for a window that cannot.
void addWindowReadout();

}  // namespace vorlix::ui
