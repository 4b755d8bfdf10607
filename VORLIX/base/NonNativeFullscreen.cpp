/*
 * Makes a window cover its screen by dropping its chrome and resizing it, and undoes that on exit.
 * Entering has two halves: enter() saves the state, takes the shared presentation options and
 * leaves the tab group, then posts finishEntering() to the main queue for the frame, the focus and
 * the notice. exit() works from the saved state and also runs when the window closes or moves to
 * another screen. The saved state marks being in fullscreen, and a token lets exit() cancel a
 * pending second half.
 */
#include "base/NonNativeFullscreen.h"

#include <utility>

#include "base/MainQueue.h"
#include "base/PresentationOptions.h"
#include "base/ScreenConstraint.h"

namespace vorlix {

namespace {

using enum PresentationOption;

bool menuBarHidden(const PresentationOptionSet& applied) {
  return applied.has(autoHideMenuBar) || applied.has(hideMenuBar);
}

// Where a tab that was at `index` goes back among `windows` (not empty):
// before the first, after the one that was before it, or, when the group
// has shrunk past it, before the last.
std::pair<TabOrdering, WindowId> anchorFor(std::size_t index, const std::vector<WindowId>& windows) {
  // With two windows left, index 1 goes after the first and index 2 after the second; 3 is past
  // the end and goes before the second.
  if (index == 0) return {TabOrdering::below, windows.front()};
  if (index <= windows.size()) return {TabOrdering::above, windows[index - 1]};
  return {TabOrdering::below, windows.back()};
}

// The saved group unless it went away with its frame while the window was
// out.
TabGroup* liveGroup(const NonNativeFullscreen::SavedState& saved) {
  // The raw pointer may dangle once the weak one has expired, so the group is to be reached
  // through here.
  return saved.tabGroupAlive.expired() ? nullptr : saved.tabGroup;
}

}  // namespace

NonNativeFullscreen::NonNativeFullscreen(std::shared_ptr<FullscreenWindow> window)
    : FullscreenBase(std::move(window)), closing_(this->window().willClose.connect([this] { exit(); })) {}

Rect NonNativeFullscreen::fullscreenFrame(const FullscreenScreen& screen) const { return screen.geometry; }

void NonNativeFullscreen::enter() {
  if (saved_) return;
  FullscreenWindow& window = this->window();
  // Out of the window manager's fullscreen first; entering is a second call.
  if (window.isNativeFullscreen()) {
    window.toggleNativeFullscreen();
    return;
  }
  const std::optional<FullscreenScreen> screen = window.screen();
  if (!screen) return;

  // Read before the window leaves its group and loses its chrome below, or exit() would restore
  // the fullscreen state.
  SavedState saved{
      .screenID = screen->identifier,
      .tabGroup = window.tabGroup(),
      .tabGroupAlive = {},
      .tabGroupIndex = std::nullopt,
      .contentFrame = window.frame(),
      .chrome = window.chrome(),
      .dock = hasDock(screen->geometry, screen->availableGeometry),
  };
  if (saved.tabGroup) {
    saved.tabGroupIndex = saved.tabGroup->index(window.id());
    saved.tabGroupAlive = saved.tabGroup->weak();
  }
  saved_ = std::move(saved);
  const std::any responder = window.firstResponder();

  PresentationOptions& options = PresentationOptions::shared();
  const Properties properties = this->properties();
  // exit() releases these under the same conditions, so properties() must give the same answer
  // both times or the shared options go out of balance.
  if (saved_->dock) options.acquire(autoHideDock);
  if (properties.hideMenu && saved_->menu) options.acquire(autoHideMenuBar);

  screen_changes_ = window.screenChanged.connect([this] { windowDidChangeScreen(); });

  window.leaveTabGroup();
  window.setChrome({
      .decorated = false,
      .menuBarShown = saved_->chrome.menuBarShown && !(properties.hideMenu && menuBarHidden(options.applied())),
      .tabStripShown = false,
  });
  window.makeKeyAndOrderFront();

  // The window manager takes the frameless window's new flags before its
  // new frame.
  entering_ = std::make_shared<const bool>(true);
  MainQueue::shared().post([this, entering = std::weak_ptr(entering_), screen = *screen, responder] {
    if (entering.lock()) finishEntering(screen, responder);
  });
}

void NonNativeFullscreen::finishEntering(const FullscreenScreen& screen, const std::any& responder) {
  entering_.reset();
  window().setFrame(fullscreenFrame(screen));
  if (responder.has_value()) window().setFirstResponder(responder);
  announce(fullscreenDidEnterNotice);
}

void NonNativeFullscreen::exit() {
  if (!saved_) return;
  FullscreenWindow& window = this->window();
  // Cancels a pending finishEntering(), which would otherwise cover the screen again after the
  // restore.
  entering_.reset();
  screen_changes_ = {};
  const std::any responder = window.firstResponder();

  PresentationOptions& options = PresentationOptions::shared();
  if (saved_->dock) options.release(autoHideDock);
  if (properties().hideMenu && saved_->menu) options.release(autoHideMenuBar);

  window.setChrome(saved_->chrome);
  window.setFrame(saved_->contentFrame);

  // Without a live group, a saved index and a window left to anchor to, the window stays on its
  // own.
  if (TabGroup* group = liveGroup(*saved_); group && saved_->tabGroupIndex && !group->windows().empty()) {
    const auto [ordering, anchor] = anchorFor(*saved_->tabGroupIndex, group->windows());
    window.joinTabGroup(*group, ordering, anchor);
  }

  if (responder.has_value()) window.setFirstResponder(responder);
  // Cleared after its last use but before the notice, so that listeners find isFullscreen() false.
  saved_.reset();
  window.makeKeyAndOrderFront();
  announce(fullscreenDidExitNotice);
}

void NonNativeFullscreen::windowDidChangeScreen() {
  if (!saved_) return;
  const std::optional<FullscreenScreen> screen = window().screen();
  const std::optional<std::uint32_t> identifier = screen ? screen->identifier : std::nullopt;
  // A change that leaves the window on the same screen is ignored. Having no screen gives no
  // identifier, which counts as a move if one was saved.
  if (identifier != saved_->screenID) exit();
}

}  // namespace vorlix
