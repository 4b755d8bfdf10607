/*
 * Finds panes by way of the window system, the selected tab's controller and its surface tree, and
 * wraps each surface found in a SurfacePane. Nothing is cached: each call looks the window and tab
 * up again, so the answers follow the desktop as it changes. The pinned pane steers focusedPane
 * and, through it, the tab that pane searches, while allPanes goes by the window alone.
 */
#include "agent/testing/DesktopPaneHost.h"

#include <algorithm>

#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix::testing {
namespace {

// Reads through to the surface view model on each call, so a pane held for a while still reports
// the current title and folder. It shares ownership of the model, which therefore lives at least
// as long as the pane.
class SurfacePane final : public TerminalPane {
 public:
  explicit SurfacePane(std::shared_ptr<SurfaceViewModel> surface) : surface_(std::move(surface)) {}

  UUID id() const override { return surface_->id; }
  std::optional<std::string> pwd() const override { return surface_->pwd.get(); }
  std::string title() const override { return surface_->titleState.title.get(); }
  bool isReadOnly() const override { return surface_->readonly.get(); }
  // A view model can exist without an underlying surface, so being writable is not enough to
  // accept input.
  bool acceptsInput() const override { return !isReadOnly() && surface_->surface() != nullptr; }
  std::optional<std::string> visibleContents() const override { return std::nullopt; }
  std::optional<std::string> screenContents() const override { return std::nullopt; }
  void typeText(const std::string& /*text*/) override {}
  void send(const std::string& /*text*/, bool /*pressEnter*/) override {}
  void didDetach() override {}

 private:
  std::shared_ptr<SurfaceViewModel> surface_;
};

// Each call makes a new wrapper, so two panes of one surface are different pointers and must be
// compared by id. A null surface gives a null pane.
std::shared_ptr<TerminalPane> paneOf(std::shared_ptr<SurfaceViewModel> surface) {
  return surface ? std::make_shared<SurfacePane>(std::move(surface)) : nullptr;
}

}  // namespace

AgentToolContext::WindowPaneHostMaker DesktopPaneHost::maker() {
  return [](std::optional<WindowId> window, std::optional<UUID> pinned) {
    return std::make_shared<DesktopPaneHost>(window, pinned);
  };
}

std::shared_ptr<TerminalPane> DesktopPaneHost::focusedPane() {
  if (pinned_pane_) {
    // A pinned surface that can no longer be found is not an error; the lookup falls through to
    // the window's focused pane.
    if (std::shared_ptr<SurfaceViewModel> pinned = findSurfaceByID(*pinned_pane_)) return paneOf(std::move(pinned));
  }
  const PlatformWindow* const window = window_ ? WindowSystem::shared().window(*window_) : nullptr;
  const BaseTerminalController* const controller =
      window ? BaseTerminalController::selectedTabController(*window) : nullptr;
  return controller ? paneOf(controller->focusedSurface()) : nullptr;
}

std::vector<std::shared_ptr<TerminalPane>> DesktopPaneHost::allPanes() {
  std::vector<std::shared_ptr<TerminalPane>> panes;
  const PlatformWindow* const window = window_ ? WindowSystem::shared().window(*window_) : nullptr;
  if (const BaseTerminalController* controller =
          window ? BaseTerminalController::selectedTabController(*window) : nullptr) {
    for (const std::shared_ptr<SurfaceViewModel>& surface : controller->surfaceTree.get()) {
      panes.push_back(paneOf(surface));
    }
  }
  return panes;
}

std::shared_ptr<TerminalPane> DesktopPaneHost::pane(const std::optional<std::string>& id) {
  // Only an absent or empty id means the focused pane. Text that is not a UUID gives null instead,
  // so a mistyped id never lands on another pane.
  if (!id || id->empty()) return focusedPane();
  const std::optional<UUID> wanted = UUID::fromString(*id);
  const std::shared_ptr<TerminalPane> focused = focusedPane();
  if (!wanted || !focused) return nullptr;
  // The tab searched is the one holding the focused pane, found from its surface and not from
  // window_. With a pinned pane in another tab, that tab's panes are the ones within reach.
  const std::shared_ptr<SurfaceViewModel> surface = findSurfaceByID(focused->id());
  const std::shared_ptr<BaseTerminalController> controller =
      surface ? BaseTerminalController::controllerForView(*surface) : nullptr;
  if (!controller) return nullptr;
  for (const std::shared_ptr<SurfaceViewModel>& leaf : controller->surfaceTree.get()) {
    if (leaf->id == *wanted) return paneOf(leaf);
  }
  return nullptr;
}

}  // namespace vorlix::testing
