// What a standard terminal window does on its window's events, on top of
// the base controller's answers, and the commands that move it between
// projects.

#include <algorithm>
#include <memory>

#include "base/AppCrashSentinel.h"
#include "base/LastWindowPosition.h"
#include "bridge/AppDelegateActions.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Returns the pointer itself by reference, so the installer can assign through it; null means
// nothing is installed.
Defaults*& installedPositionDefaults() {
  static Defaults* defaults = nullptr;
  return defaults;
}

// Whether a terminal window other than `skipped` has the scope.
bool anotherWindowHasScope(const TerminalController* skipped, const UUID& projectId,
                           std::optional<std::optional<UUID>> workspaceId = std::nullopt) {
  // An omitted workspace matches any workspace, while a given but empty one matches windows that
  // have none. A null `skipped` leaves no window out.
  return std::ranges::any_of(TerminalController::all(), [&](const TerminalController* controller) {
    const WindowProjectScope& scope = controller->projectScope();
    return controller != skipped && scope.projectId.get() == projectId &&
           (!workspaceId || scope.workspaceId.get() == *workspaceId);
  });
}

}  // namespace

// Keeps the bare pointer, so the caller must keep the object alive until another one, or null, is
// installed.
void TerminalController::installPositionDefaults(Defaults* defaults) { installedPositionDefaults() = defaults; }

Defaults& TerminalController::positionDefaults() {
  Defaults* const installed = installedPositionDefaults();
  return installed != nullptr ? *installed : Defaults::standard();
}

void TerminalController::windowWillClose() {
  // Still the closing window while the base lets go of it.
  const PlatformWindow* const closing = window();
  BaseTerminalController::windowWillClose();
  cancelInitialPresentation();
  // The tabs left in the group are relabelled when it tells of the change.
  // The quit closes every window, and the current project is to outlive it.
  const AppDelegateActions* const application = AppDelegateActions::installed();
  if (application == nullptr || !application->isTerminating()) releaseCurrentProject();
  if (closing != nullptr) resetCascadePoint(*closing);
}

// Clears the current project only if it is this window's and no other window has it. With two
// windows in the project, closing the first leaves it current and closing the second clears it.
// This controller is skipped because it may still be listed while it closes.
void TerminalController::releaseCurrentProject() const {
  ProjectDirectory* const directory = ProjectDirectory::installed();
  const std::optional<UUID>& project = project_scope_.projectId.get();
  if (directory == nullptr || !project || directory->currentProjectId() != project) return;
  if (!anotherWindowHasScope(this, *project)) directory->setCurrentProject(std::nullopt);
}

// When the key window itself is closing, its top left corner becomes the next cascade point: a
// frame at (100, 200) of size 640 by 480 gives (100, 680). Otherwise the remaining key window is
// asked, and without a key window the old point stays.
void TerminalController::resetCascadePoint(const PlatformWindow& closing) const {
  PlatformWindow* const key = WindowSystem::shared().keyWindow();
  if (key == nullptr) return;
  if (key == &closing) {
    lastCascadePoint = {closing.frame().minX(), closing.frame().maxY()};
    return;
  }
  // Asking for the point moves the window: it goes back where it was.
  const Rect before = key->frame();
  lastCascadePoint = key->cascadeTopLeftFromPoint({});
  if (key->frame() != before) key->setFrame(before, true);
}

void TerminalController::windowDidBecomeKey() {
  BaseTerminalController::windowDidBecomeKey();
  // The flag is shared by all controllers, so the mark is made once, by the first window to become
  // key. The notice below is offered on each such event and the sentinel decides whether it is
  // needed.
  if (!std::exchange(reachedUsableWindow, true)) AppCrashSentinel::shared().markReachedUsableWindow();
  if (window() != nullptr) AppCrashSentinel::shared().presentSafeModeNoticeIfNeeded(window()->id());
  relabelTabs();
}

void TerminalController::windowDidResignKey() { BaseTerminalController::windowDidResignKey(); }

void TerminalController::windowDidMove() {
  BaseTerminalController::windowDidMove();
  rememberFrame();
}

void TerminalController::windowDidResize() {
  BaseTerminalController::windowDidResize();
  rememberFrame();
  // The frame is remembered before this check, so a locked layout still saves it. An empty tree or
  // a single pane has nothing to divide anew.
  if (splitLayoutLocked) return;
  const SurfaceTree::NodePtr& root = surfaceTree.get().root();
  if (root != nullptr && !root->isLeaf()) scheduleReflow();
}

// Each resize cancels the waiting reflow and starts the delay again, so a drag ends in one
// equalized tree instead of one per step.
void TerminalController::scheduleReflow() {
  MainQueue& queue = MainQueue::shared();
  if (pending_reflow_) queue.cancel(*pending_reflow_);
  pending_reflow_ = queue.postAfter(reflowDelay, [weak = weak_from_this()] {
    const std::shared_ptr<BaseTerminalController> alive = weak.lock();
    if (alive == nullptr) return;
    // Cleared first, so that the next resize does not try to cancel a task that has already run.
    // The tree is read now, not when scheduled, so panes opened or closed during the delay are
    // counted.
    static_cast<TerminalController&>(*alive).pending_reflow_.reset();
    if (!alive->surfaceTree.get().isEmpty()) alive->setSurfaceTree(alive->surfaceTree.get().equalize());
  });
}

void TerminalController::rememberFrame() const {
  const TerminalWindowView* const shown = window();
  // A window that is not shown must not overwrite the last position the user saw.
  if (shown != nullptr && shown->isVisible()) LastWindowPosition::shared().save(positionDefaults(), shown->frame());
}

void TerminalController::windowDidBecomeMain() {
  rememberFrame();
  const auto self = std::static_pointer_cast<TerminalController>(weak_from_this().lock());
  lastMain = self;
  ProjectDirectory* const directory = ProjectDirectory::installed();
  const std::optional<UUID>& project = project_scope_.projectId.get();
  // Both sync calls below dereference the directory and the project without checking, so this
  // return has to stay ahead of them.
  if (directory == nullptr || !project) return;
  directory->recordFocusedTab(*project, self);
  syncCurrentProject();
  syncActiveWorkspace();
}

// A window made main because another just closed leaves the rail alone
// while the rail's project is still shown elsewhere.
void TerminalController::syncCurrentProject() const {
  ProjectDirectory& directory = *ProjectDirectory::installed();
  const UUID& project = *project_scope_.projectId.get();
  const std::optional<UUID> current = directory.currentProjectId();
  if (current == project) return;
  // With Q current and a window of P made main during a close, Q stays while some window still
  // shows it; if none does, P is selected. No window needs skipping, as this one's project is
  // known to differ from the current one.
  if (current && closeInProgress && anotherWindowHasScope(nullptr, *current)) return;
  directory.selectProject(project);
}

void TerminalController::syncActiveWorkspace() const {
  ProjectDirectory& directory = *ProjectDirectory::installed();
  const UUID& projectId = *project_scope_.projectId.get();
  const std::optional<UUID>& workspace = project_scope_.workspaceId.get();
  const std::optional<TerminalProject> project = directory.project(projectId);
  if (!workspace || !project || project->activeWorkspaceId == workspace || !project->workspaces) return;
  // A window can hold a workspace its project no longer lists; switching to it would activate an
  // id with no entry.
  if (std::ranges::none_of(*project->workspaces,
                           [&](const ProjectWorkspace& listed) { return listed.id == *workspace; })) {
    return;
  }
  const std::optional<UUID>& active = project->activeWorkspaceId;
  if (active && closeInProgress && anotherWindowHasScope(nullptr, projectId, active)) return;
  directory.switchWorkspace(projectId, *workspace);
}

// The sidebar and the restoration state are told after both values are set, so neither acts on a
// new project paired with the old workspace.
void TerminalController::setProjectScope(std::optional<UUID> projectId, std::optional<UUID> workspaceId) {
  project_scope_.projectId.set(projectId);
  project_scope_.workspaceId.set(workspaceId);
  if (sidebar_layout_ != nullptr) sidebar_layout_->setProjectId(project_scope_.projectId.get());
  WindowRestoration::invalidateInstalled();
}

void TerminalController::moveTabToProjectFromContextMenu(const MenuRepresentedObject& represented) {
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  const UUID* const id = std::get_if<UUID>(&represented);
  // An item without an id, an id the directory does not know and a missing directory all end up
  // empty here, and each takes the tab out of its project. A known project brings its active
  // workspace along.
  const std::optional<TerminalProject> project =
      directory != nullptr && id != nullptr ? directory->project(*id) : std::nullopt;
  if (project) return setProjectScope(project->id, project->activeWorkspaceId);
  setProjectScope(std::nullopt, std::nullopt);
}

}  // namespace vorlix
