#pragma once

// The steps of a project's removal that the terminal's stores take: the
// window agents let go of it, and its layout presets, saved sessions and
// recent-folder links are forgotten. Installed at launch. Main thread.

#include "projects/ProjectRemoval.h"

namespace vorlix {

class AgentManagerRegistry;
class RecentFoldersStore;
class SessionStore;
class SplitLayoutPresetStore;

struct TerminalRemovalStores {
  AgentManagerRegistry& agents;
  SplitLayoutPresetStore& layoutPresets;
  SessionStore& sessions;
  RecentFoldersStore& recentFolders;
};

// The stores must outlive what they are installed into.
void installTerminalRemovalSteps(ProjectRemoval& removal, const TerminalRemovalStores& stores);

}  // namespace vorlix
