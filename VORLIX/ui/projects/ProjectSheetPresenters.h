#pragma once

// The project rail's "New Project", "From GitHub…" and "Project Order…"
// open the sheets of this module once they are registered. Main thread.

namespace vorlix {
struct ProjectPresenters;
}

namespace vorlix::ui {

void registerProjectSheets(ProjectPresenters& presenters);

}  // namespace vorlix::ui
