/*
 * Keeps one process-wide pointer for each service that windows reach through a static accessor,
 * together with the default behaviour of the project directory and the window services. An install
 * call only swaps the pointer, so the latest one wins, and nothing here takes ownership. The
 * pointers start out null: the installed() accessors hand that null back for the caller to check,
 * while WindowServices::shared falls back to a built-in object.
 */
#include "terminal/addons/TerminalFileAttachment.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TabActivity.h"
#include "terminal/windows/TerminalCoreLifecycle.h"
#include "terminal/windows/TerminalStateEncoder.h"
#include "terminal/windows/WindowServices.h"

namespace vorlix {
namespace {

// Returns a reference to the pointer itself, so that install can assign through it and installed
// reads the same slot. The other slots below work alike.
ProjectDirectory*& installedDirectory() {
  static ProjectDirectory* directory = nullptr;
  return directory;
}

BroadcastMembership*& installedMembership() {
  static BroadcastMembership* membership = nullptr;
  return membership;
}

TabActivity*& installedActivity() {
  static TabActivity* activity = nullptr;
  return activity;
}

TerminalStateEncoder*& installedStateEncoder() {
  static TerminalStateEncoder* encoder = nullptr;
  return encoder;
}

WindowServices*& installedServices() {
  static WindowServices* services = nullptr;
  return services;
}

TerminalCoreLifecycle*& installedLifecycle() {
  static TerminalCoreLifecycle* lifecycle = nullptr;
  return lifecycle;
}

}  // namespace

std::optional<TerminalProject> ProjectDirectory::project(const UUID& id) const {
  // One copy is taken, so the id compared and the project returned belong together. Only the
  // current project is known here; another id gives none.
  std::optional<TerminalProject> current = currentProject();
  if (current && current->id == id) return current;
  return std::nullopt;
}

std::vector<TerminalProject> ProjectDirectory::projects() const {
  std::optional<TerminalProject> current = currentProject();
  if (!current) return {};
  return {std::move(*current)};
}

bool ProjectDirectory::openProject(const UUID& /*id*/) { return false; }

Task<std::vector<std::string>> ProjectDirectory::deleteProjectRemovingWorktrees(UUID /*id*/,
                                                                              bool /*deleteHistory*/) {
  co_return std::vector<std::string>{};
}

Task<bool> ProjectDirectory::removeWorkspace(UUID /*projectId*/, ProjectWorkspace /*workspace*/) {
  co_return false;
}

TabActivity* TabActivity::installed() { return installedActivity(); }
void TabActivity::install(TabActivity* activity) { installedActivity() = activity; }

ProjectDirectory* ProjectDirectory::installed() { return installedDirectory(); }
void ProjectDirectory::install(ProjectDirectory* directory) { installedDirectory() = directory; }
std::vector<TerminalProject> ProjectDirectory::installedProjects() {
  // A missing directory and one without projects both give an empty list, so callers need no null
  // check but cannot tell the two apart.
  const ProjectDirectory* const directory = installed();
  return directory != nullptr ? directory->projects() : std::vector<TerminalProject>{};
}

BroadcastMembership* BroadcastMembership::installed() { return installedMembership(); }
void BroadcastMembership::install(BroadcastMembership* membership) { installedMembership() = membership; }

TerminalCoreLifecycle* TerminalCoreLifecycle::installed() { return installedLifecycle(); }
void TerminalCoreLifecycle::install(TerminalCoreLifecycle* lifecycle) { installedLifecycle() = lifecycle; }

TerminalStateEncoder* TerminalStateEncoder::installed() { return installedStateEncoder(); }
void TerminalStateEncoder::install(TerminalStateEncoder* encoder) { installedStateEncoder() = encoder; }

WindowServices& WindowServices::shared() {
  // Built on the first call and kept for the rest of the run, so installing null goes back to this
  // same object. A caller that stores the returned reference would miss a later install.
  static WindowServices standIn;
  WindowServices* const services = installedServices();
  return services != nullptr ? *services : standIn;
}
void WindowServices::install(WindowServices* services) { installedServices() = services; }

bool WindowServices::attachFileToPane(SurfaceViewModel& pane) {
  attachFilesFromPaneWindow(pane);
  // True whatever comes of the request: it says that attaching is supported, not that a file was
  // chosen.
  return true;
}

}  // namespace vorlix
