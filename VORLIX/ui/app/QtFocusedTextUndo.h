#pragma once

// The focused text object's own undo history for the Edit menu: an
// isolated text view's named steps, and otherwise a line edit's or a text
// view's built-in undo. Main thread.

#include <QtWidgets/QWidget>
#include <memory>

#include "shell/menu/FocusedTextUndo.h"

namespace vorlix::ui {

// The history of `focus`: null for a widget that is no text object or one
// whose undo is switched off.
std::unique_ptr<TextUndoTarget> textUndoTargetFor(QWidget* focus);

// The Edit menu's look-up, over the application's focus widget.
void installQtFocusedTextUndo();

}  // namespace vorlix::ui
