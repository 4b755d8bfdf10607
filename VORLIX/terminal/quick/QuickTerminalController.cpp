/*
 * Runs one window that slides in from a screen edge and out again, holding a tree of split panes.
 * show() makes the window once, sets visible_, fills an empty tree from saved state or with a
 * fresh pane, and starts the slide; hide() clears visible_, saves the frame and slides away.
 * Delayed window work holds the controller weakly and checks visible_ again when it runs, because
 * a toggle may have reversed the slide meanwhile. The screen state cache carries the size used on
 * a display from one show to the next.
 */
#include "terminal/quick/QuickTerminalController.h"

#include <nimbrel/nimbrel.h>

#include <expected>
#include <utility>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceRecord.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/quick/QuickTerminalGeometry.h"
#include "terminal/splits/SplitTreeCoding.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

// The low edges count as inside and the high edges do not, so a point on the border between two
// adjoining displays belongs to one of them only: x = 1600 is outside a frame spanning 0 to 1600
// and inside its neighbour to the right.
bool containsPoint(const Rect& rect, Point point) {
  return point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() && point.y < rect.maxY();
}

// An application without a loaded configuration yields the defaults of QuickConfig.
QuickTerminalController::QuickConfig quickConfigOf(const App& app) {
  const std::shared_ptr<const Config>& config = app.config.get();
  return config ? QuickTerminalController::QuickConfig(*config) : QuickTerminalController::QuickConfig();
}

// The displays are asked for at each call, so the cache sees screens that came or went since. The
// pointer is held raw, which relies on the desktop outliving the controller.
QuickTerminalScreenStateCache::Screens screensOf(const QuickTerminalDesktop* desktop) {
  return [desktop] { return desktop != nullptr ? desktop->displays() : std::vector<QuickTerminalDisplay>{}; };
}

}  // namespace

QuickTerminalController::QuickConfig::QuickConfig(const Config& config)
    : quickTerminalScreen(config.quickTerminalScreen()),
      quickTerminalAnimationDuration(config.quickTerminalAnimationDuration()),
      quickTerminalAutoHide(config.quickTerminalAutoHide()),
      quickTerminalSpaceBehavior(config.quickTerminalSpaceBehavior()),
      quickTerminalSize(config.quickTerminalSize()) {}

SurfaceConfiguration QuickTerminalController::firstPaneConfiguration() {
  SurfaceConfiguration configuration;
  configuration.environmentVariables[std::string(environmentVariable)] = "1";
  return configuration;
}

std::shared_ptr<QuickTerminalController> QuickTerminalController::create(
    std::shared_ptr<App> app, QuickTerminalPosition position, std::optional<QuickTerminalRestorableState> restoring,
    Host host) {
  std::optional<SurfaceConfiguration> baseConfig;
  // Only a restored controller hands this configuration to its base class; a fresh one passes none
  // and gives the variable to its pane in makeFirstPane().
  if (restoring) baseConfig = firstPaneConfiguration();
  return std::make_shared<QuickTerminalController>(Private{}, std::move(app), position, std::move(baseConfig),
                                                   std::move(restoring), std::move(host));
}

// The base starts with an empty tree, so no pane exists before the first show. Members initialise
// in the header's order, and two steps depend on it: host_ must be set before the cache reads its
// desktop, and the cache must copy its entries before `restoring` is moved away. The base takes
// copies of `app` and `baseConfig` because both are read again below.
QuickTerminalController::QuickTerminalController(Private, std::shared_ptr<App> app, QuickTerminalPosition position,
                                                 std::optional<SurfaceConfiguration> baseConfig,
                                                 std::optional<QuickTerminalRestorableState> restoring, Host host)
    : BaseTerminalController(app, baseConfig, SurfaceTree()),
      position_(position),
      host_(std::move(host)),
      screen_state_cache_(restoring ? restoring->screenStateEntries : QuickTerminalScreenStateCache::Entries{},
                          screensOf(host_.desktop)),
      quick_config_(quickConfigOf(*app)),
      restorable_(!baseConfig || !baseConfig->command || baseConfig->command->empty()),
      restoration_state_(std::move(restoring)) {
  // A null sender subscribes to posts from anywhere, so the fullscreen and new tab handlers check
  // the sender themselves. The close request is not filtered: whichever pane sends it, this window
  // hides.
  notifications.observe(Notifications::toggleFullscreen, nullptr,
                        [this](const Notification& note) { onToggleFullscreen(note); });
  notifications.observe(Notifications::closeWindow, nullptr, [this](const Notification&) { closeWindow(); });
  notifications.observe(Notifications::newTab, nullptr, [this](const Notification& note) { onNewTab(note); });
}

QuickTerminalController::~QuickTerminalController() {
  // The window's content observes the controller: it goes first.
  if (quick_window_) quick_window_->delegate = nullptr;
  // Released in the body, while the members and the base class that the content refers to are
  // still alive.
  quick_window_.reset();
}

std::vector<std::shared_ptr<SurfaceViewModel>> QuickTerminalController::panes() const {
  const SurfaceTree& tree = surfaceTree.get();
  return {tree.begin(), tree.end()};
}

// Goes by the intended state, not by what is on screen, so a toggle in the middle of a slide
// reverses it.
void QuickTerminalController::toggle() {
  if (visible_) {
    hide();
  } else {
    show();
  }
}

// The flag changes before the post, so an observer that asks visible() gets the new value.
void QuickTerminalController::setVisible(bool visible) {
  visible_ = visible;
  NotificationCenter::shared().post(didChangeVisibility, this);
}

// The flag is set before the attempt, so there is only one: if the host makes no window, later
// shows do nothing. quick_window_ is assigned before setWindow() because windowDidLoad()
// dereferences it.
void QuickTerminalController::loadWindow() {
  if (window_loaded_) return;
  window_loaded_ = true;
  if (!host_.makeWindow) return;
  quick_window_ = host_.makeWindow();
  if (quick_window_ != nullptr) setWindow(*quick_window_);
}

void QuickTerminalController::windowDidLoad() {
  BaseTerminalController::windowDidLoad();
  QuickTerminalWindowView& view = *quick_window_;
  view.setRestorable(false);
  syncAppearance();
  const std::optional<QuickTerminalDisplay> display = windowDisplay();
  if (display) {
    // Only the size matters here; the origin is kept, since animateWindowIn() places the window at
    // its starting edge.
    const Size size = QuickTerminalGeometry::calculate(quick_config_.quickTerminalSize, position_,
                                                       display->visibleFrame.size);
    view.setFrame({view.frame().origin, size}, false);
  }
  // Building the content asks for frames of its own; the window keeps its.
  view.setInitialFrame(view.frame());
  view.setContent({*nimbrel(), *this, *this, std::nullopt});
  view.setInitialFrame(std::nullopt);
  show();
}

// windowDidLoad() itself calls show(), so visible_ is tested after loadWindow(): if the window was
// shown during loading, the outer call stops here and neither posts nor slides twice.
void QuickTerminalController::show() {
  loadWindow();
  if (quick_window_ == nullptr || visible_) return;
  setVisible(true);
  // Panes survive a hide, so this runs at the first show and again after the last pane has left.
  // Without a core application the window slides in empty.
  if (surfaceTree.get().isEmpty() && nimbrel()->app.get() != nullptr) makeFirstPane();
  animateWindowIn();
  // Saved panes serve one show only; a tree emptied later gets a fresh pane. This must follow
  // makeFirstPane(), which reads the state.
  restoration_state_.reset();
}

void QuickTerminalController::makeFirstPane() {
  if (restoration_state_ && restoration_state_->hasPanes()) return restorePanes(*restoration_state_);
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*nimbrel(), firstPaneConfiguration());
  setSurfaceTree(SurfaceTree(pane));
  focusedSurfaceDidChange(std::move(pane));
}

// Rebuilds the saved tree, then focuses the saved pane. `state` refers into restoration_state_, so
// it must not be read once that has been reset.
void QuickTerminalController::restorePanes(const QuickTerminalRestorableState& state) {
  const App* const app = nimbrel().get();
  const auto restore = [app](const nlohmann::json& coded)
      -> std::expected<std::shared_ptr<SurfaceViewModel>, SplitTreeCodingError> {
    // A pane that cannot be restored is reported to the decoder as an error; a failed decode takes
    // the fresh start below.
    Expected<std::shared_ptr<SurfaceViewModel>> pane = SurfaceViewModel::restored(app, coded.get<SurfaceRecord>());
    if (!pane) return std::unexpected(SplitTreeCodingError::typeMismatch("view", "a restorable pane"));
    return std::move(*pane);
  };
  std::expected<SurfaceTree, SplitTreeCodingError> tree = decode(state.surfaceTree, restore);
  if (!tree || tree->isEmpty()) {
    // A tree that no longer restores starts afresh.
    restoration_state_.reset();
    // The reset above has to come first: with the saved panes still in place, makeFirstPane()
    // would come straight back here without end.
    return makeFirstPane();
  }
  setSurfaceTree(*tree);
  // The first pane in tree order takes the focus when none was saved or the saved id matches no
  // restored pane. The tree is known not to be empty at this point.
  std::shared_ptr<SurfaceViewModel> focus = tree->surfaceAt(0);
  for (const std::shared_ptr<SurfaceViewModel>& pane : *tree) {
    if (state.focusedSurface == pane->id.string()) {
      focus = pane;
      break;
    }
  }
  focusedSurfaceDidChange(focus);
  // Asks for the focus a second time after 200 ms, unless the pane already has it. The weak
  // pointer lets the controller go in the meantime, while the captured `focus` keeps the pane
  // alive until then.
  MainQueue::shared().postAfter(200ms, [weak = weak_from_this(), focus] {
    const auto self = std::static_pointer_cast<QuickTerminalController>(weak.lock());
    if (self == nullptr || self->quick_window_ == nullptr || self->quick_window_->isFirstResponder(*focus)) return;
    self->focusedSurfaceDidChange(focus);
    self->makeWindowKey(0);
  });
}

// Prefers the display the window is on, and takes the main one when the window is missing or on
// none.
std::optional<QuickTerminalDisplay> QuickTerminalController::windowDisplay() const {
  if (quick_window_ != nullptr) {
    if (std::optional<QuickTerminalDisplay> display = quick_window_->display()) return display;
  }
  return host_.desktop != nullptr ? host_.desktop->mainDisplay() : std::nullopt;
}

std::optional<QuickTerminalDisplay> QuickTerminalController::chosenDisplay() const {
  if (host_.desktop == nullptr) return std::nullopt;
  switch (quick_config_.quickTerminalScreen) {
    case QuickTerminalScreen::main:
      return host_.desktop->mainDisplay();
    case QuickTerminalScreen::mouse: {
      const std::optional<Point> pointer = host_.desktop->pointer();
      // With no pointer, or one outside the displays, there is no choice: the controller counts as
      // visible but its window is not brought up.
      if (!pointer) return std::nullopt;
      for (const QuickTerminalDisplay& display : host_.desktop->displays()) {
        if (containsPoint(display.frame, *pointer)) return display;
      }
      return std::nullopt;
    }
    case QuickTerminalScreen::menuBar: {
      const std::vector<QuickTerminalDisplay> displays = host_.desktop->displays();
      if (displays.empty()) return std::nullopt;
      return displays.front();
    }
  }
  return std::nullopt;
}

// Places the window transparent at its starting edge and slides it to rest. For the top position
// on a 1600 by 1000 screen with y growing upwards, a 1600 by 400 window starts at y = 1000 and
// rests at y = 1000 - 400 = 600.
void QuickTerminalController::animateWindowIn() {
  const std::optional<QuickTerminalDisplay> display = chosenDisplay();
  if (!display) return;
  QuickTerminalWindowView& view = *quick_window_;
  const std::optional<Rect> cached = screen_state_cache_.frameFor(*display);
  // Made transparent before it is moved, so the jump to the starting edge is not seen.
  view.setAlpha(0);
  const Rect& visible = display->visibleFrame;
  const Point start = QuickTerminalGeometry::initialOrigin(position_, view.frame(), visible);
  // Only the size is taken from the cache; the resting origin is worked out anew from it and the
  // visible frame.
  const Size size = cached ? cached->size
                           : QuickTerminalGeometry::calculate(quick_config_.quickTerminalSize, position_, visible.size);
  view.setFrame({start, size}, false);
  view.setLevel(WindowLevel::floating);
  // Ordering front waits for the queue, and a hide may have come first, hence the check of
  // visible_.
  MainQueue::shared().post([weak = weak_from_this()] {
    const auto self = std::static_pointer_cast<QuickTerminalController>(weak.lock());
    if (self != nullptr && self->visible_ && self->quick_window_ != nullptr) self->quick_window_->makeKeyAndOrderFront();
  });
  const Rect rest{QuickTerminalGeometry::finalOrigin(position_, {start, size}, visible), size};
  view.animate(rest, 1, quick_config_.quickTerminalAnimationDuration, [weak = weak_from_this()] {
    MainQueue::shared().post([weak] {
      const auto self = std::static_pointer_cast<QuickTerminalController>(weak.lock());
      if (self == nullptr || !self->visible_) return;
      self->syncAppearance();
      self->makeWindowKey(0);
      // An inactive application is activated first, and the window may not get the keyboard at
      // once; the follow-up below therefore allows ten more tries.
      if (WindowSystem::shared().isActive()) return;
      WindowSystem::shared().activate();
      MainQueue::shared().post([weak] {
        const auto again = std::static_pointer_cast<QuickTerminalController>(weak.lock());
        if (again != nullptr && again->quick_window_ != nullptr && !again->quick_window_->isKey()) {
          again->makeWindowKey(10);
        }
      });
    });
  });
}

// Brings the window forward and focuses its pane, trying again every 25 ms while it is not key.
// With `retries` at 10 that is up to 11 attempts over about 250 ms. It gives up when the window
// was hidden or the focused pane belongs to another window context.
void QuickTerminalController::makeWindowKey(std::uint8_t retries) {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  if (!visible_ || quick_window_ == nullptr || focused == nullptr ||
      focused->windowContext != static_cast<const WindowContext*>(this)) {
    return;
  }
  quick_window_->makeKeyAndOrderFront();
  focusSurfaceView(focused);
  // The test for zero also protects the subtraction below: 0 - 1 would become 255 in the unsigned
  // parameter and start a long run of retries.
  if (quick_window_->isKey() || retries == 0) return;
  MainQueue::shared().postAfter(25ms, [weak = weak_from_this(), retries] {
    const auto self = std::static_pointer_cast<QuickTerminalController>(weak.lock());
    if (self != nullptr) self->makeWindowKey(retries - 1);
  });
}

void QuickTerminalController::hide() {
  if (quick_window_ == nullptr || !visible_) return;
  // Cleared before the slide, so that a loss of the keyboard during it does not hide the window
  // again.
  setVisible(false);
  animateWindowOut();
}

void QuickTerminalController::animateWindowOut() {
  // Saved before the slide starts, since the frame would otherwise be one on its way off the
  // screen.
  saveScreenState(true);
  const std::optional<QuickTerminalDisplay> display = windowDisplay();
  if (!display) return;
  QuickTerminalWindowView& view = *quick_window_;
  const Rect frame = view.frame();
  view.setLevel(WindowLevel::floating);
  const Rect away{QuickTerminalGeometry::initialOrigin(position_, frame, display->visibleFrame), frame.size};
  view.animate(away, 0, quick_config_.quickTerminalAnimationDuration, [weak = weak_from_this()] {
    const auto self = std::static_pointer_cast<QuickTerminalController>(weak.lock());
    // Shown again meanwhile: it stays.
    if (self != nullptr && !self->visible_ && self->quick_window_ != nullptr) self->quick_window_->orderOut();
  });
}

void QuickTerminalController::saveScreenState(bool exitFullscreen) {
  // Leaving fullscreen comes before the frame is read, or the fullscreen size would be remembered
  // as the terminal's own.
  if (exitFullscreen && fullscreenStyle != nullptr && fullscreenStyle->isFullscreen()) fullscreenStyle->exit();
  if (quick_window_ == nullptr) return;
  const Rect frame = quick_window_->frame();
  const std::optional<QuickTerminalDisplay> display = quick_window_->display();
  // An empty frame, or a window on no display, leaves the earlier entry as it was.
  if (frame.size.width <= 0 || frame.size.height <= 0 || !display) return;
  screen_state_cache_.save(frame, *display);
}

QuickTerminalRestorableState QuickTerminalController::restorableState() const {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  const auto record = [](const SurfaceViewModel& pane) { return nlohmann::json(pane.restorableState()); };
  return {focused ? std::optional(focused->id.string()) : std::nullopt, encode(surfaceTree.get(), record),
          screen_state_cache_.stateByDisplay()};
}

// While hidden, a pane of this tree brings the window up and is focused from the queue; a null or
// foreign pane is ignored.
void QuickTerminalController::focusSurface(const std::shared_ptr<SurfaceViewModel>& pane) {
  if (visible_) return BaseTerminalController::focusSurface(pane);
  if (pane == nullptr || !surfaceTree.get().contains(*pane)) return;
  MainQueue::shared().post([pane] { focusSurfaceView(pane); });
  show();
}

void QuickTerminalController::surfaceTreeDidChange(const SurfaceTree& from, const SurfaceTree& to) {
  BaseTerminalController::surfaceTreeDidChange(from, to);
  if (to.isEmpty()) return hide();
  // A change to existing panes while hidden, such as a new split, brings the window up. Growing
  // from empty is left out, because that is show() making its first pane.
  if (!from.isEmpty() && !visible_) show();
}

// Only a leaf that is also the root, meaning the single remaining pane, is treated specially, and
// `withConfirmation` plays no part there. The empty check comes first because root() is
// dereferenced after it.
void QuickTerminalController::closeSurface(const SurfaceTree::Node& node, bool withConfirmation) {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty() || !(*tree.root() == node) || !node.isLeaf()) {
    return BaseTerminalController::closeSurface(node, withConfirmation);
  }
  const nimbrel_surface_t surface = (*node.asLeaf())->surface();
  if (surface != nullptr && !nimbrel_surface_process_exited(surface)) return hide();
  // Reached with no surface or an exited process. Emptying the tree hides the window through
  // surfaceTreeDidChange().
  setSurfaceTree(SurfaceTree());
}

// New size, screen and duration settings take effect at the next slide; the window is not moved
// now.
void QuickTerminalController::applyDerivedConfig(const Config& config) {
  BaseTerminalController::applyDerivedConfig(config);
  quick_config_ = QuickConfig(config);
  syncAppearance();
}

void QuickTerminalController::syncAppearance() {
  if (quick_window_ == nullptr) return;
  syncColorScheme();
}

void QuickTerminalController::windowDidResignKey() {
  BaseTerminalController::windowDidResignKey();
  // A sheet may take the keyboard from its own window, and without this check the tab warning
  // would hide the terminal beneath it.
  if (!visible_ || quick_window_ == nullptr || quick_window_->hasAttachedSheet()) return;
  if (!quick_config_.quickTerminalAutoHide) return;
  hide();
}

// Keeps the new size and corrects the origin. A top window resized to 1000 by 500 on a 1600 by
// 1000 screen goes to x = (1600 - 1000) / 2 = 300 and y = 1000 - 500 = 500. setFrame() can report
// a resize in turn, and the flag stops that from recursing.
void QuickTerminalController::windowDidResize() {
  if (!visible_ || is_handling_resize_ || quick_window_ == nullptr) return;
  const std::optional<QuickTerminalDisplay> display = windowDisplay();
  if (!display) return;
  is_handling_resize_ = true;
  const Rect frame = quick_window_->frame();
  quick_window_->setFrame({QuickTerminalGeometry::resizedOrigin(position_, frame, display->visibleFrame), frame.size},
                          true);
  is_handling_resize_ = false;
}

void QuickTerminalController::showNoTabsAlert() {
  if (quick_window_ == nullptr) return;
  quick_window_->showWarningSheet("Cannot Create New Tab", "Tabs aren't supported in the Quick Terminal.");
}

// The quick terminal never takes the native fullscreen.
void QuickTerminalController::onToggleFullscreen(const Notification& note) {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  // Requests from panes other than the focused one are ignored, including those of other windows.
  if (focused == nullptr || note.sender != focused.get()) return;
  toggleFullscreen(WindowSystem::shared().isActive() ? FullscreenMode::nonNative
                                                     : FullscreenMode::nonNativeVisibleMenu);
}

void QuickTerminalController::onNewTab(const Notification& note) {
  if (note.sender == nullptr) return;
  // The cast is unchecked, so this notification must be posted with a SurfaceViewModel as its
  // sender. The pane's window context then tells whether it lives here.
  const auto& pane = *static_cast<const SurfaceViewModel*>(note.sender);
  if (dynamic_cast<const QuickTerminalController*>(pane.windowContext) == this) showNoTabsAlert();
}

}  // namespace vorlix
