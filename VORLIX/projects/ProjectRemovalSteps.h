#pragma once

// The steps of a project's removal that the terminal's stores take: the
// window agents let go of it, and its layout presets, saved sessions and
// recent-folder links are forgotten. Installed at launch. Main thread.

#include <functional>

#include "projects/ProjectRemoval.h"

namespace vorlix {

class AgentManagerRegistry;
class RecentFoldersStore;
class SessionStore;
class SplitLayoutPresetStore;

// Each store is reached only when its step runs, so that none is loaded
// before a project is removed.
struct TerminalRemovalStores {
  std::function<AgentManagerRegistry&()> agents;
  std::function<SplitLayoutPresetStore&()> layoutPresets;
  std::function<SessionStore&()> sessions;
  std::function<RecentFoldersStore&()> recentFolders;

  // The application's shared stores.
  static TerminalRemovalStores shared();
};

void installTerminalRemovalSteps(ProjectRemoval& removal, TerminalRemovalStores stores = TerminalRemovalStores::shared());

}  // namespace vorlix
