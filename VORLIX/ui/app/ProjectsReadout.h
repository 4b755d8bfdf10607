#pragma once

// The projects as the test control reads them: "projects", each project's
// id, name, folderPath and detectedKind in the store's order, and
// "currentProjectId", or null.

namespace vorlix {
class ProjectStore;
}

namespace vorlix::ui {

// Once, before the test control answers. The store outlives the control.
void addProjectsReadout(ProjectStore& store);

}  // namespace vorlix::ui
