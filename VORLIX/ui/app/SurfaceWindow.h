#pragma once

// The application's window until its terminal windows exist: a main window
// titled "VORLIX" showing one pane, which has the focus.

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

}  // namespace vorlix::ui
