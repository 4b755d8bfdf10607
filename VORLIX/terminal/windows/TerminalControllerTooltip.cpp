/*
 * Resolves the name of the project a window belongs to, and refreshes the tab's tooltip when that
 * project changes.
 */
#include <optional>
#include <string>

#include "base/MainQueue.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

// Empty when the window has no project, no directory is installed, or the directory does not know
// the id.
std::optional<std::string> TerminalController::projectName() const {
  const std::optional<UUID>& id = project_scope_.projectId.get();
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  if (!id || directory == nullptr) return std::nullopt;
  std::optional<TerminalProject> project = directory->project(*id);
  if (!project) return std::nullopt;
  return std::move(project->name);
}

void TerminalController::observeProjectForTooltip() {
  // The scope announces a project before it stores it: the tooltip reads it
  // on the next turn.
  project_tooltip_ = project_scope_.projectId.subscribe(
      [weak = weak_from_this(), last = std::optional<std::optional<UUID>>()](const std::optional<UUID>& id) mutable {
        // `last` starts with its outer optional empty, so the first announcement passes even if it
        // says "no project"; after that, repeats of the same id are dropped.
        if (last == id) return;
        last = id;
        MainQueue::shared().post([weak] {
          if (const std::shared_ptr<BaseTerminalController> self = weak.lock()) self->updateTabToolTip();
        });
      });
}

}  // namespace vorlix
