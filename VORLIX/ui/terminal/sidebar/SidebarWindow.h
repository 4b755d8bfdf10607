#pragma once

// The window a sidebar view is in: the tab page among its ancestors.

class QWidget;

namespace vorlix {
class PlatformWindow;
}

namespace vorlix::ui {

// None while the view is in no tab page.
PlatformWindow* windowContaining(const QWidget* widget);

}  // namespace vorlix::ui
