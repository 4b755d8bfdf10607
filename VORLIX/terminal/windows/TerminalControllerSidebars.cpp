// The commands that show, hide and fill the window's two sidebars, and
// pane fullscreen.

#include <memory>
#include <string>
#include <variant>

#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Every window's right sidebar switches to the tab.
void focusEveryRightSidebar(RightSidebarTab tab) {
  // The tab travels as its raw string, with no sender named.
  NotificationCenter::shared().post(RightSidebarViewModel::focusNotification, nullptr,
                                    {{"tab", std::string(tab.rawValue())}});
}

}  // namespace

void TerminalController::toggleLeftSidebar() {
  if (SidebarLayout* const layout = sidebarLayoutView()) layout->setLeftSidebarCollapsed(!layout->isLeftSidebarCollapsed());
}

void TerminalController::toggleRightSidebar() {
  if (SidebarLayout* const layout = sidebarLayoutView()) {
    layout->setRightSidebarCollapsed(!layout->isRightSidebarCollapsed());
  }
}

void TerminalController::expandRightSidebar() {
  SidebarLayout* const layout = sidebarLayoutView();
  if (layout != nullptr && layout->isRightSidebarCollapsed()) layout->setRightSidebarCollapsed(false);
}

// Anything but a string that names a tab returns before the sidebar is touched, so "docker"
// expands and selects while "Docker" changes nothing.
void TerminalController::showRightSidebarTab(const MenuRepresentedObject& represented) {
  const auto* const raw = std::get_if<std::string>(&represented);
  const std::optional<RightSidebarTab> tab = raw != nullptr ? RightSidebarTab::fromRaw(*raw) : std::nullopt;
  if (!tab) return;
  expandRightSidebar();
  if (RightSidebarModel* const model = rightSidebarViewModel()) model->setSelectedTab(*tab);
}

// The sidebar expands in this window alone, though the request for the tab goes to all of them.
void TerminalController::openHelpTab() {
  expandRightSidebar();
  focusEveryRightSidebar(RightSidebarTab::help);
}

void TerminalController::revealBrowserSidebar() {
  expandRightSidebar();
  focusEveryRightSidebar(RightSidebarTab::browser);
}

// The notes model is made on the first note and kept by the sidebar's model, so the window id is
// handed over once and later notes reuse the same panel.
void TerminalController::showNote(const UUID& entryId, const UUID& projectId) {
  expandRightSidebar();
  RightSidebarModel* const model = rightSidebarViewModel();
  if (model == nullptr) return;
  model->setSelectedTab(RightSidebarTab::notes);
  if (model->notesViewModel == nullptr) {
    model->notesViewModel = NotesSidebarViewModel::make();
    model->notesViewModel->setWindow(window() != nullptr ? std::optional(window()->id()) : std::nullopt);
  }
  model->notesViewModel->openEntry(entryId, projectId);
}

void TerminalController::togglePaneFullscreen() {
  SidebarLayout* const layout = sidebarLayoutView();
  if (layout == nullptr) return;
  // Read before the flag flips, because it decides which half of the method runs.
  const bool leaving = layout->isPaneFullscreen();
  layout->setPaneFullscreen(!leaving);
  const SurfaceTree& tree = surfaceTree.get();
  if (leaving) {
    // Whoever zoomed the tree, leaving shows every pane again.
    if (tree.zoomed() != nullptr) setSurfaceTree(SurfaceTree(tree.root(), nullptr));
    return;
  }
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  // Null when nothing has focus, the tree is empty or the focused pane is not in this tree;
  // fullscreen then stays on without a zoom.
  const SurfaceTree::NodePtr leaf = focused != nullptr && tree.root() != nullptr ? tree.root()->contains(*focused) : nullptr;
  if (leaf == nullptr || tree.root()->isLeaf()) return;
  if (tree.zoomed() != nullptr && *tree.zoomed() == *leaf) return;
  // Only the zoomed node changes. The root is passed on as it is, so leaving can show the same
  // panes again.
  setSurfaceTree(SurfaceTree(tree.root(), leaf));
}

}  // namespace vorlix
