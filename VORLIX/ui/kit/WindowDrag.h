#pragma once

// Widgets a press on which never moves their window: the window-drag areas
// of our frames ask before they start a move.

class QWidget;

namespace vorlix::ui {

// Marks `widget`, and so everything inside it, as never starting a move.
void blockWindowDrag(QWidget* widget);

// False when `pressed` or a widget it lies in up to its window is marked.
bool startsWindowDrag(const QWidget* pressed);

}  // namespace vorlix::ui
