#pragma once

// The application's window until its terminal windows exist: a main window
// titled "VORLIX" showing one pane, which has the focus.

#include <memory>

class QMainWindow;

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

// Shows it, 900 x 600 logical pixels, and asks for its activation.
std::unique_ptr<QMainWindow> openSurfaceWindow(std::shared_ptr<SurfaceViewModel> pane);

}  // namespace vorlix::ui
