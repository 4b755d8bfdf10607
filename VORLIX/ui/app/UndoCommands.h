#pragma once

// The application's undo as the test control reads and drives it: `state`
// gains "undo" ({"undo", "redo": the action names or "", "canUndo",
// "canRedo"}), and the commands "undo" and "redo" run the undo manager's
// undo and redo, failing with "nothing to undo" or "nothing to redo".

namespace vorlix {
class UndoManager;
}

namespace vorlix::ui {

// Once, before the test control answers; `manager` outlives the control.
void addUndoCommands(UndoManager& manager);

}  // namespace vorlix::ui
