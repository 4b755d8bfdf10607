#pragma once

// A project's context menu, as Qt shows it: the entries of its model, each
// item calling what the model gives it.

#include <vector>

#include "terminal/sidebar/ProjectActionsMenuModel.h"

class QMenu;
class QWidget;

namespace vorlix::ui {

// Fills `menu` with the entries; a destructive item is marked as such.
void fillProjectActionsMenu(QMenu& menu, const std::vector<ProjectMenuEntry>& entries);

// The menu of `project` with its run actions and worktree windows, owned by
// `parent`.
QMenu* projectActionsMenu(TerminalProject project, ProjectMenuCallbacks callbacks, QWidget* parent);

}  // namespace vorlix::ui
