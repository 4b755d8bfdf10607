#pragma once

// What removing a project makes the rest of the application forget, as one
// ordered list of steps. Each store that keeps something of projects
// installs its step at launch; a step with nothing installed has nothing to
// forget. The project store's own step is the store itself, which runs it
// in its place in the order. Main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/UUID.h"

namespace vorlix {

class ProjectRemoval {
 public:
  // In the order they run.
  enum class Step : std::uint8_t {
    agents,
    agentSessions,
    agentMemory,
    vectorIndex,
    pinnedFiles,
    notes,
    kanban,
    chat,
    prompts,
    layoutPresets,
    terminalSessions,
    recentFolders,
    projectStore,
    browserState,
    browserSidebars,
    browserShortcuts,
    browserSessions,
  };
  static constexpr std::size_t stepCount = static_cast<std::size_t>(Step::browserSessions) + 1;

  // `deleteHistory`: the project's chats and memories go too, else they stay
  // without a project.
  using Hook = std::function<void(const UUID& projectId, bool deleteHistory)>;

  // The one the application's stores install into.
  static ProjectRemoval& shared();

  // Replaces what the step had. The store's own step takes no hook.
  void install(Step step, Hook hook);
  void uninstall(Step step);
  bool installed(Step step) const;

  // Every step in order, `storeStep` in the store's place.
  void run(const UUID& projectId, bool deleteHistory, const std::function<void()>& storeStep) const;

 private:
  std::array<Hook, stepCount> hooks_;
};

}  // namespace vorlix
