/*
 * Keeps one hook per step in an array indexed by the step's enum value, so the order of the enum
 * is the order in which run calls them.
 */
#include "projects/ProjectRemoval.h"

#include <utility>

#include "base/MainThread.h"

namespace vorlix {

ProjectRemoval& ProjectRemoval::shared() {
  assertMainThread("ProjectRemoval::shared");
  // Allocated once and not deleted, so it stays usable while other statics are destroyed at exit.
  static ProjectRemoval* const removal = new ProjectRemoval();
  return *removal;
}

void ProjectRemoval::install(Step step, Hook hook) {
  if (step == Step::projectStore) return;
  hooks_[static_cast<std::size_t>(step)] = std::move(hook);
}

void ProjectRemoval::uninstall(Step step) { hooks_[static_cast<std::size_t>(step)] = nullptr; }

bool ProjectRemoval::installed(Step step) const { return static_cast<bool>(hooks_[static_cast<std::size_t>(step)]); }

void ProjectRemoval::run(const UUID& projectId, bool deleteHistory, const std::function<void()>& storeStep) const {
  for (std::size_t index = 0; index < stepCount; ++index) {
    if (static_cast<Step>(index) == Step::projectStore) {
      // Called without a check, unlike the hooks, so the caller must pass a callable.
      storeStep();
    } else if (hooks_[index]) {
      hooks_[index](projectId, deleteHistory);
    }
  }
}

}  // namespace vorlix
