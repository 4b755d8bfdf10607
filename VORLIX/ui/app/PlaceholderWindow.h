#pragma once

// The application's window until its terminal windows exist: a main window
// titled "VORLIX" with an empty central area.

#include <memory>

class QMainWindow;

namespace vorlix::ui {

// Shows it, 900 x 600 logical pixels, and asks for its activation.
std::unique_ptr<QMainWindow> openPlaceholderWindow();

}  // namespace vorlix::ui
