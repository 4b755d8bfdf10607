#pragma once

// The projects as the test control reads them: "projects", each project's
// id, name, folderPath and detectedKind in the store's order, and
// "currentProjectId", or null. "open-project" {projectId, in} puts a
// project on the screen as the store's operation `in` names it: "window"
// (a new window), "tab" (a new tab), "show", "switch" (the preferred
// window to the project) or "open" (its last tab, else a new window); the
// reply's "opened" is the operation's answer.

namespace vorlix {
class ProjectStore;
}

namespace vorlix::ui {

// Once, before the test control answers. The store outlives the control.
void addProjectsReadout(ProjectStore& store);

}  // namespace vorlix::ui
