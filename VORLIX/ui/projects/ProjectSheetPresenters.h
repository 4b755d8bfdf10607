#pragma once

// The project rail's "New Project", "From GitHub…", "Project Order…" and
// "Project Settings…" open the sheets of this module once they are
// registered. Main thread.

namespace vorlix {
struct ProjectPresenters;
}

namespace vorlix::ui {

void registerProjectSheets(ProjectPresenters& presenters);

}  // namespace vorlix::ui
