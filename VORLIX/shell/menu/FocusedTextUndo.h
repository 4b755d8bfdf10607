#pragma once

// The undo history of the text field or text view that has the keyboard
// focus, when it keeps one of its own: the Edit menu's Undo and Redo go
// there first and to the application's undo manager otherwise. The
// interface installs the look-up. Main thread.

#include <functional>
#include <string>

namespace vorlix {

class TextUndoTarget {
 public:
  virtual ~TextUndoTarget() = default;

  virtual bool canUndo() const = 0;
  virtual bool canRedo() const = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  // Empty when the step has no name.
  virtual std::string undoActionName() const = 0;
  virtual std::string redoActionName() const = 0;
};

// The focused text object's history, or null when the focus is elsewhere
// (a pane, no window) or the object keeps none. What it gives is used at
// once, never kept.
using FocusedTextUndo = std::function<TextUndoTarget*()>;

// Replaces the installed look-up; none: no text object ever has the focus.
void installFocusedTextUndo(FocusedTextUndo lookup);
TextUndoTarget* focusedTextUndo();

}  // namespace vorlix
