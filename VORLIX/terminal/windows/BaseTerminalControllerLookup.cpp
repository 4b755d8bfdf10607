// The lookups of a window's controller, pane and starting folder, and
// bringing a pane to the user.

#include <algorithm>
#include <vector>

#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Only a TerminalController has a project scope, so other controllers give nothing. A missing
// directory, an unknown project and an empty folder path all give nothing too, which lets the
// caller fall back to the pane's own folder.
std::optional<std::string> projectFolderOf(const BaseTerminalController& controller) {
  const auto* const terminal = dynamic_cast<const TerminalController*>(&controller);
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  const std::optional<UUID>& id = terminal != nullptr ? terminal->projectScope().projectId.get() : std::nullopt;
  if (directory == nullptr || !id) return std::nullopt;
  std::optional<TerminalProject> project = directory->project(*id);
  if (!project || !project->folderPath || project->folderPath->empty()) return std::nullopt;
  // Moved explicitly, because returning a member of a local does not move it by itself.
  return std::move(project->folderPath);
}

// The key window, the main one, the visible ones, then the rest, each once.
std::vector<const PlatformWindow*> frontToBack() {
  const WindowSystem& system = WindowSystem::shared();
  std::vector<const PlatformWindow*> order;
  // Skips null and keeps the first place of a repeated window: a key window that is also main and
  // visible is listed once, at the front.
  const auto add = [&order](const PlatformWindow* window) {
    if (window != nullptr && std::ranges::find(order, window) == order.end()) order.push_back(window);
  };
  add(system.keyWindow());
  add(system.mainWindow());
  const std::vector<PlatformWindow*> windows = system.windows();
  for (const PlatformWindow* window : windows) {
    if (window->isVisible()) add(window);
  }
  // The visible windows are already in the list, so this pass adds just the hidden ones.
  for (const PlatformWindow* window : windows) add(window);
  return order;
}

}  // namespace

// Without a tab group, or when the selected window's id finds no window, the given window answers
// for itself.
BaseTerminalController* BaseTerminalController::selectedTabController(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  const PlatformWindow* const selected =
      group != nullptr ? WindowSystem::shared().window(group->selectedWindow()) : nullptr;
  return controllerOf(selected != nullptr ? *selected : window);
}

// The pane comes from the selected tab, which need not be the window passed in. An empty tree
// gives null.
std::shared_ptr<SurfaceViewModel> BaseTerminalController::focusedOrFirstSurface(const PlatformWindow& window) {
  const BaseTerminalController* const controller = selectedTabController(window);
  if (controller == nullptr) return nullptr;
  if (controller->focusedSurface() != nullptr) return controller->focusedSurface();
  return controller->surfaceTree.get().surfaceAt(0);
}

// The pane is looked up first, so a window without one gives no folder even when its project has
// one. Finding a pane also proves that selectedTabController is not null in the next step.
std::optional<std::string> BaseTerminalController::focusedSurfaceWithProject(const PlatformWindow& window) {
  const std::shared_ptr<SurfaceViewModel> pane = focusedOrFirstSurface(window);
  if (pane == nullptr) return std::nullopt;
  if (std::optional<std::string> folder = projectFolderOf(*selectedTabController(window))) return folder;
  std::optional<std::string> pwd = pane->pwd.get();
  if (!pwd || pwd->empty()) return std::nullopt;
  return pwd;
}

// Windows without a pane are passed over. The pane and folder come from the same window, and the
// folder may be empty while the pane is set.
BaseTerminalController::FrontmostSurface BaseTerminalController::frontmostSurfaceWithProject() {
  for (const PlatformWindow* const window : frontToBack()) {
    if (std::shared_ptr<SurfaceViewModel> pane = focusedOrFirstSurface(*window)) {
      return {std::move(pane), focusedSurfaceWithProject(*window)};
    }
  }
  return {};
}

// False, with nothing changed or posted, when no controller owns the pane. Otherwise the window is
// brought up first and the zoom settled next, so the pane can be seen by the time the notification
// goes out.
bool BaseTerminalController::revealSurface(const SurfaceViewModel& pane) {
  const std::shared_ptr<BaseTerminalController> controller = controllerForView(pane);
  if (controller == nullptr) return false;
  WindowSystem& system = WindowSystem::shared();
  if (!system.isActive()) system.activate();
  if (controller->window_ != nullptr && controller->window_->isMiniaturized()) controller->window_->deminiaturize();
  controller->revealWindow();
  const SurfaceTree& tree = controller->surfaceTree.get();
  // A zoom that includes the pane stays; one on another part of the tree would hide it, so the
  // same root is set again without a zoom.
  if (tree.zoomed() != nullptr && tree.zoomed()->contains(pane) == nullptr) {
    controller->setSurfaceTree(SurfaceTree(tree.root(), nullptr));
  }
  NotificationCenter::shared().post(Notifications::presentTerminal, &pane);
  return true;
}

}  // namespace vorlix
