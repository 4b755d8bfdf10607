#pragma once

// The test control's commands on the application's undo manager:
//   {"cmd":"undo"}  undoes the top step
//   {"cmd":"redo"}  redoes the top undone step

namespace vorlix::ui {

// Once, before the test control answers.
void addUndoCommands();

}  // namespace vorlix::ui
