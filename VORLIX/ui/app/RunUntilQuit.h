#pragma once

// The application's event loop, from start to quit: once it has ended, what
// the user defaults still hold unwritten goes to disk.

namespace vorlix::ui {

// Runs the QApplication's event loop; returns its exit status.
int runUntilQuit();

}  // namespace vorlix::ui
