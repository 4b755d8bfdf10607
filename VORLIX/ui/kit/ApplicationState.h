#pragma once

// Whether the application is the one the user is working in.

namespace vorlix::ui {

// True while one of the application's windows is active.
bool isFrontmostApplication();

}  // namespace vorlix::ui
