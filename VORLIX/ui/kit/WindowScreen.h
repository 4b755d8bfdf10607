#pragma once

class QWidget;

namespace vorlix::ui {

// Fits `window` into the available geometry of its screen, or of the
// primary screen when it has none; nothing happens without a screen. The
// window is moved or resized only when that changes its frame.
void constrainToScreen(QWidget* window);

}  // namespace vorlix::ui
