/*
 * Keeps the focus, bell, window context and undo steps of one terminal window in step with its
 * tree of panes. Tree changes pass through setSurfaceTree, which adopts the panes, stores the
 * tree, works out the bell and then runs surfaceTreeDidChange. replaceSurfaceTree adds a focus
 * move and an undo step to that, and newSplit builds on it. The focused pane is stored apart from
 * the tree, and syncFocusToSurfaceTree tells the panes about it. The window is a bare pointer
 * given by setWindow, and the methods that use it allow for its absence.
 */
#include "terminal/windows/BaseTerminalController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/DesktopAppearance.h"
#include "terminal/TerminalEventLog.h"
#include "terminal/windows/BroadcastMembership.h"

namespace vorlix {
namespace {

constexpr Logger boot_log{"boot"};
constexpr Logger split_log{"nimbrel"};

// Returns a reference to the pointer itself, so the installer can assign through it. The manager
// is shared by all controllers and not owned here.
ExpiringUndoManager*& installedUndoManager() {
  static ExpiringUndoManager* manager = nullptr;
  return manager;
}

[[noreturn]] void stopWithoutCore() {
  boot_log.fault("Nimbrel core (.app) is nil at controller init — app failed to bootstrap");
  std::fputs("Nimbrel core failed to load; cannot construct a terminal window\n", stderr);
  std::abort();
}

// Returns a copy, or a default configuration while the app has none.
Config configOf(const App& app) {
  const std::shared_ptr<const Config>& config = app.config.get();
  return config ? *config : Config();
}

// Focus moves on a later turn, from the pane that had it.
void queueFocus(const std::shared_ptr<SurfaceViewModel>& to, const std::shared_ptr<SurfaceViewModel>& from) {
  focusSurfaceView(to, from ? from->focusPort : nullptr);
}

}  // namespace

// What the controller keeps for each pane in its tree. The callback refers to the controller
// directly, so a hold must not outlive it; `pane_holds_` owns the holds and adoptPanes adds and
// drops them.
struct BaseTerminalController::PaneHold {
  PaneHold(BaseTerminalController& controller, const std::shared_ptr<SurfaceViewModel>& pane) {
    bell = pane->bell.changed.connect([&controller](bool) { controller.observeBellState(); });
  }

  Connection bell;
};

// `app` must not be null: its configuration is read in the initializer list, ahead of the core
// check. Without a given tree, the controller starts with one new pane made from `baseConfig`;
// with one, `baseConfig` is not used.
BaseTerminalController::BaseTerminalController(std::shared_ptr<App> app,
                                               std::optional<SurfaceConfiguration> baseConfig,
                                               std::optional<SurfaceTree> tree)
    : nimbrel_(std::move(app)), derived_config_(configOf(*nimbrel_)) {
  if (!hasCore()) stopWithoutCore();
  liveControllers().push_back(this);
  setSurfaceTree(tree ? std::move(*tree) : SurfaceTree(SurfaceViewModel::create(*nimbrel_, std::move(baseConfig))));
  notifications.observe(WindowSystem::screensDidChange, nullptr, [this](const Notification&) { fitWindowToScreen(); });
  observeCoreEvents();
  if (DesktopAppearance* const appearance = DesktopAppearance::installed()) {
    appearance_ = appearance->effectiveAppearance().observe([this](Appearance) { syncColorScheme(); });
  }
}

void BaseTerminalController::syncColorScheme() {
  const DesktopAppearance* const appearance = DesktopAppearance::installed();
  const Appearance look = appearance != nullptr ? appearance->effectiveAppearance().get() : Appearance::light;
  const nimbrel_color_scheme_e scheme = look == Appearance::dark ? NIMBREL_COLOR_SCHEME_DARK : NIMBREL_COLOR_SCHEME_LIGHT;
  // The scheme last applied is remembered, so an appearance report that changes nothing does not
  // reach the core. With no appearance installed the look counts as light.
  if (appliedColorScheme == scheme) return;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (const nimbrel_surface_t surface = pane->surface()) nimbrel_surface_set_color_scheme(surface, scheme);
  }
  appliedColorScheme = scheme;
}

BaseTerminalController::~BaseTerminalController() {
  std::erase(liveControllers(), this);
  // The cast gives the manager the same base type that the undo steps are registered with.
  if (ExpiringUndoManager* const manager = undoManager()) {
    manager->removeAllActions(static_cast<const BaseTerminalController*>(this));
  }
  // Going to an empty tree takes this controller out of its panes' window context, as the panes
  // may live on elsewhere, for instance in another controller's tree.
  adoptPanes(surfaceTree.get(), SurfaceTree());
}

void BaseTerminalController::installUndoManager(ExpiringUndoManager* manager) { installedUndoManager() = manager; }

ExpiringUndoManager* BaseTerminalController::undoManager() { return installedUndoManager(); }

// Returns null both for a window that is no terminal window and for one without a delegate of this
// type.
BaseTerminalController* BaseTerminalController::controllerOf(const PlatformWindow& window) {
  const auto* const view = dynamic_cast<const TerminalWindowView*>(&window);
  return view != nullptr ? dynamic_cast<BaseTerminalController*>(view->delegate) : nullptr;
}

// Tries the pane's own window context first and searches the open windows only when that fails.
// Either way the controller counts only if its tree contains the pane at this moment. The result
// is null when no such controller is found.
std::shared_ptr<BaseTerminalController> BaseTerminalController::controllerForView(const SurfaceViewModel& pane) {
  const auto holds = [&pane](const BaseTerminalController& controller) {
    return controller.surfaceTree.get().contains(pane);
  };
  // The pane reads its window through a read-only context; the controller
  // behind it is the window's own.
  if (const auto* const context = dynamic_cast<const BaseTerminalController*>(pane.windowContext);
      context != nullptr && holds(*context)) {
    return std::const_pointer_cast<BaseTerminalController>(context->weak_from_this().lock());
  }
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    if (BaseTerminalController* const controller = controllerOf(*window); controller != nullptr && holds(*controller)) {
      return controller->weak_from_this().lock();
    }
  }
  return nullptr;
}

// The order matters: panes get their context and bell connection before the new tree is published,
// and the bell is worked out after it, because observeBellState reads the stored tree. The old
// tree is copied first, as the set replaces it.
void BaseTerminalController::setSurfaceTree(SurfaceTree tree) {
  SurfaceTree previous = surfaceTree.get();
  adoptPanes(previous, tree);
  surfaceTree.set(std::move(tree));
  observeBellState();
  surfaceTreeDidChange(previous, surfaceTree.get());
}

void BaseTerminalController::observeBellState() {
  const SurfaceTree& tree = surfaceTree.get();
  const bool rang = std::ranges::any_of(tree, [](const std::shared_ptr<SurfaceViewModel>& pane) { return pane->bell.get(); });
  // Only a change of the whole tree's state goes on: a second pane ringing while one already rings
  // posts nothing.
  if (rang == tree_bell_) return;
  tree_bell_ = rang;
  // `tree_bell_` changes at once but `bell` follows on the queue, with the value captured here. A
  // bell that rings and clears before the queue runs therefore still makes two posts, first true,
  // then false. The weak reference drops the report if the controller is gone by then.
  MainQueue::shared().post([weak = weak_from_this(), rang] {
    const std::shared_ptr<BaseTerminalController> self = weak.lock();
    if (self == nullptr) return;
    self->bell.set(rang);
    UserInfo info;
    info.set(std::string(hasBell), rang);
    NotificationCenter::shared().post(bellDidChange, static_cast<const BaseTerminalController*>(self.get()), info);
  });
}

// Works on the difference between two trees. A pane in both keeps its hold, so its bell is not
// connected twice; a pane only in `from` loses it.
void BaseTerminalController::adoptPanes(const SurfaceTree& from, const SurfaceTree& to) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : from) {
    if (to.contains(*pane)) continue;
    // A pane that has moved to another controller already names that one as its context, which
    // must not be overwritten here.
    if (pane->windowContext == this) pane->windowContext = &WindowContext::standIn();
    pane_holds_.erase(pane.get());
  }
  for (const std::shared_ptr<SurfaceViewModel>& pane : to) {
    pane->windowContext = this;
    if (!pane_holds_.contains(pane.get())) pane_holds_.emplace(pane.get(), std::make_unique<PaneHold>(*this, pane));
  }
}

std::shared_ptr<SurfaceViewModel> BaseTerminalController::nextFocusAfterClosing(const SurfaceTree::Node& node) const {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty()) return nullptr;
  // Closing the first pane has nothing before it to go to, so the focus moves forward; otherwise
  // it moves back. With panes A, B and C, closing A asks for the next one and closing C for the
  // previous one.
  const bool holdsTheFirst = tree.root()->leftmostLeaf() == node.leftmostLeaf();
  return tree.focusTarget(holdsTheFirst ? SplitFocusMove::next() : SplitFocusMove::previous(), node);
}

std::shared_ptr<SurfaceViewModel> BaseTerminalController::newSplit(const SurfaceViewModel& at, SplitInsertDirection side,
                                                                   std::optional<SurfaceConfiguration> baseConfig) {
  const SurfaceTree& tree = surfaceTree.get();
  // The leaf is looked up before a pane is created, so a failed lookup costs nothing. It also
  // supplies the shared pointer to `at` that the focus move below needs.
  const SurfaceTree::NodePtr leaf = tree.isEmpty() ? nullptr : tree.root()->contains(at);
  if (leaf == nullptr || !hasCore()) return nullptr;
  std::shared_ptr<SurfaceViewModel> view = SurfaceViewModel::create(*nimbrel_, std::move(baseConfig));
  const SurfaceTree::Result<SurfaceTree> inserted = tree.insert(view, at, side);
  if (!inserted) {
    split_log.error("failed to insert split: {}", "the pane is not in the tree");
    return nullptr;
  }
  // The new pane takes the focus from the one that was split, and undo returns it there.
  replaceSurfaceTree(SurfaceTree(inserted->root(), nullptr), view, *leaf->asLeaf(), "New Split");
  return view;
}

void BaseTerminalController::surfaceTreeDidChange(const SurfaceTree&, const SurfaceTree& to) {
  if (to.isEmpty()) {
    // Cleared before anything is announced, so observers of the change do not find a focused pane
    // in an empty tree.
    focused_surface_ = nullptr;
    syncFocusToSurfaceTree();
  }
  // Broadcasting needs at least two panes, so a window reduced to one leaf or none leaves the
  // membership.
  if (to.isEmpty() || to.root()->isLeaf()) {
    if (BroadcastMembership* const membership = BroadcastMembership::installed()) membership->remove(*this);
  }
  syncPaneAddOns(to);
  NotificationCenter::shared().post(surfaceTreeChanged, static_cast<const BaseTerminalController*>(this));
}

// Sends a value to every pane, so the one that lost the focus hears of it too. A pane gets true
// only if the window is key, the pane is the focused one and it is the window's first responder.
// Without a window, `key` is false and the window is not touched again.
void BaseTerminalController::syncFocusToSurfaceTree() {
  const bool key = window_ != nullptr && window_->isKey();
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    pane->focusDidChange(key && pane == focused_surface_ && window_->isFirstResponder(*pane));
  }
}

void BaseTerminalController::replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                                                std::shared_ptr<SurfaceViewModel> moveFocusFrom,
                                                std::optional<std::string> undoAction) {
  // The window may close with its last pane, and its holder let go.
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  // Taken before the change, because this is the tree that undo brings back.
  SurfaceTree previous = surfaceTree.get();
  setSurfaceTree(tree);
  if (moveFocusTo) queueFocus(moveFocusTo, moveFocusFrom);
  ExpiringUndoManager* const manager = undoManager();
  // Without a manager the tree and focus have still changed; there is just no way back.
  if (manager == nullptr) return;
  if (undoAction) manager->setActionName(*undoAction);
  // Registered even when no action name was given; the name only labels the step.
  registerTreeUndo(previous, tree, moveFocusTo, moveFocusFrom, undoAction);
}

void BaseTerminalController::replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                                                std::optional<std::string> undoAction) {
  replaceSurfaceTree(std::move(tree), std::move(moveFocusTo), focused_surface_, std::move(undoAction));
}

// Registers a step that swaps the trees back and, when run, registers its own reverse. Undo sets
// `previous` and returns the focus; redo calls replaceSurfaceTree, which registers a fresh undo,
// so the two can alternate. The caller must have checked that a manager is installed, and the
// controller must be owned by a shared pointer.
void BaseTerminalController::registerTreeUndo(const SurfaceTree& previous, const SurfaceTree& tree,
                                              const std::shared_ptr<SurfaceViewModel>& moveFocusTo,
                                              const std::shared_ptr<SurfaceViewModel>& moveFocusFrom,
                                              const std::optional<std::string>& undoAction) {
  undoManager()->registerExpiringUndo<BaseTerminalController>(
      shared_from_this(), undoTimeout(),
      [previous, tree, moveFocusTo, moveFocusFrom, undoAction](BaseTerminalController& self) {
        self.setSurfaceTree(previous);
        if (moveFocusFrom) queueFocus(moveFocusFrom, self.focused_surface_);
        ExpiringUndoManager* const manager = undoManager();
        if (manager == nullptr) return;
        manager->registerExpiringUndo<BaseTerminalController>(
            self.shared_from_this(), self.undoTimeout(),
            [tree, moveFocusTo, undoAction](BaseTerminalController& again) {
              // The focus is taken from whichever pane has it when redo runs, which need not be
              // the one that had it at first.
              again.replaceSurfaceTree(tree, moveFocusTo, again.focused_surface_, undoAction);
            });
      });
}

// Reads the app's current configuration and not `derived_config_`, so a changed timeout applies to
// the next step registered.
std::chrono::milliseconds BaseTerminalController::undoTimeout() const { return configOf(*nimbrel_).undoTimeout(); }

void BaseTerminalController::applyDerivedConfig(const Config& config) { derived_config_ = DerivedConfig(config); }

// The new pane is stored before the sync, which compares each pane with `focused_surface_`.
void BaseTerminalController::focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) {
  std::shared_ptr<SurfaceViewModel> previous = std::exchange(focused_surface_, std::move(surface));
  syncFocusToSurfaceTree();
  noteFocusedSurfaceChanged(previous, focused_surface_);
  // When the focus goes to no pane, the title keeps following the last one.
  followTitleOf(focused_surface_ ? focused_surface_ : previous);
}

// Ignores a null pane and one outside this tree.
void BaseTerminalController::focusSurface(const std::shared_ptr<SurfaceViewModel>& pane) {
  const SurfaceTree& tree = surfaceTree.get();
  if (pane == nullptr || tree.isEmpty() || tree.root()->contains(*pane) == nullptr) return;
  // Recorded only when the pane is not already focused, yet the request below is queued either
  // way, so it can still raise the window.
  if (focused_surface_ == nullptr || focused_surface_->id != pane->id) {
    TerminalEventLog::shared().record("surface.focused", {.tab = tabReference(), .surface = pane->id});
  }
  // The pane is held strongly and gets its focus request even if the controller has gone; raising
  // the window needs the controller.
  MainQueue::shared().post([weak = weak_from_this(), pane] {
    focusSurfaceView(pane);
    const std::shared_ptr<BaseTerminalController> self = weak.lock();
    if (self == nullptr) return;
    self->makeKeyAndOrderFront();
    if (!WindowSystem::shared().isActive()) WindowSystem::shared().activate();
  });
}

void BaseTerminalController::toggleFloatingPane() {
  if (window_ == nullptr) return;
  // Passes a maker instead of a pane, so this method creates none itself. The maker gives null
  // when there is no core.
  window_->toggleFloatingPane(
      [this]() -> std::shared_ptr<SurfaceViewModel> { return hasCore() ? SurfaceViewModel::create(*nimbrel_) : nullptr; });
}

void BaseTerminalController::closeWindow() {
  if (window_ == nullptr) return;
  // The window's holder may let go of the controller while it closes.
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  // The other tabs are collected before any is closed, because closing can change the group being
  // walked. With tabs 1, 2 and 3 and this window as 2, windows 1 and 3 close first, then 2.
  std::vector<PlatformWindow*> others;
  if (const TabGroup* const group = window_->tabGroup()) {
    for (const WindowId tab : group->windows()) {
      PlatformWindow* const other = tab != window_->id() ? WindowSystem::shared().window(tab) : nullptr;
      if (other != nullptr) others.push_back(other);
    }
  }
  for (PlatformWindow* const other : others) other->close();
  // Checked again, as closing the others runs code that may have changed `window_`.
  if (window_ != nullptr) window_->close();
}

// The delegate is set before windowDidLoad, so controllerOf can already find this controller from
// the window while it loads.
void BaseTerminalController::setWindow(TerminalWindowView& window) {
  window_ = &window;
  window.delegate = this;
  windowDidLoad();
}

// A window outside any group counts as one tab, and so does a controller without a window.
std::size_t BaseTerminalController::tabCount() const {
  const TabGroup* const group = window_ != nullptr ? window_->tabGroup() : nullptr;
  return group != nullptr ? group->windows().size() : 1;
}

bool BaseTerminalController::splitTreeIsSplit() const {
  const SurfaceTree& tree = surfaceTree.get();
  return !tree.isEmpty() && !tree.root()->isLeaf();
}

// No value means there is no window to ask, which differs from a window at another level.
std::optional<bool> BaseTerminalController::floating() const {
  if (window_ == nullptr) return std::nullopt;
  return window_->level() == WindowLevel::floating;
}

void BaseTerminalController::setFloating(bool on) const {
  if (window_ != nullptr) window_->setLevel(on ? WindowLevel::floating : WindowLevel::normal);
}

// True without a window or a group, since no other tab can then be selected in its place.
bool BaseTerminalController::isSelectedInTabGroup() const {
  const TabGroup* const group = window_ != nullptr ? window_->tabGroup() : nullptr;
  return group == nullptr || group->selectedWindow() == window_->id();
}

void BaseTerminalController::makeKeyAndOrderFront() const {
  if (window_ != nullptr) window_->makeKeyAndOrderFront();
}

}  // namespace vorlix
