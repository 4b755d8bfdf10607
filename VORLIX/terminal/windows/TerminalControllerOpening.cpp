// Opening windows and tabs: where they go, how they are first shown, and
// the undo steps that close them again.

#include <chrono>
#include <utility>

#include "base/ExpiringUndoManager.h"
#include "base/FullscreenStyle.h"
#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Without a loaded configuration, the timeout is that of a default one.
std::chrono::milliseconds undoTimeoutOf(const App& app) {
  const std::shared_ptr<const Config>& config = app.config.get();
  return config ? config->undoTimeout() : Config().undoTimeout();
}

// Null both for no controller and for a controller without a window, so callers can pass on the
// preferred parent unchecked.
const PlatformWindow* windowOf(const TerminalController* controller) {
  return controller != nullptr ? controller->window() : nullptr;
}

// A parent remembered for a redo may have closed since: it is looked up
// again by its id, and none when it went.
std::optional<WindowId> idOf(const PlatformWindow* window) {
  return window != nullptr ? std::optional(window->id()) : std::nullopt;
}

// Also turns a window known only as const into the desktop's changeable one, by way of its id.
PlatformWindow* liveWindow(std::optional<WindowId> id) { return id ? WindowSystem::shared().window(*id) : nullptr; }

// Reopens what an undo closed, with the core app it was opened for.
using Reopen = std::function<void(const std::shared_ptr<App>&)>;

// Registers the step `name`: its undo closes `opened` with `close` on the
// next turn, registering nothing for that close, and registers the redo,
// which runs `reopen`.
void registerOpening(const std::shared_ptr<TerminalController>& opened, const char* name,
                     void (*close)(TerminalController&), Reopen reopen) {
  ExpiringUndoManager* const manager = BaseTerminalController::undoManager();
  const std::shared_ptr<App>& app = opened->nimbrel();
  // A timeout of zero or less turns the steps off. Registration may also be off for a while, as it
  // is around the close posted further down.
  if (manager == nullptr || !manager->isUndoRegistrationEnabled() || undoTimeoutOf(*app) <= std::chrono::milliseconds(0)) {
    return;
  }
  manager->setActionName(name);
  manager->registerExpiringUndo<TerminalController>(
      opened, undoTimeoutOf(*app),
      [weak_app = std::weak_ptr(app), close, reopen = std::move(reopen)](TerminalController& target) {
        // The controller is held weakly: it may be gone by the next turn, and there is then
        // nothing left to close.
        MainQueue::shared().post([weak = target.weak_from_this(), close] {
          const std::shared_ptr<BaseTerminalController> alive = weak.lock();
          if (alive == nullptr) return;
          ExpiringUndoManager* const undo = BaseTerminalController::undoManager();
          // Keeps the close from registering a step of its own on top of the redo. The two calls
          // must stay paired, or later steps would be lost.
          if (undo != nullptr) undo->disableUndoRegistration();
          close(static_cast<TerminalController&>(*alive));
          if (undo != nullptr) undo->enableUndoRegistration();
        });
        // Registered within the undo itself, not in the posted turn: a step registered while
        // undoing becomes the redo, and by the next turn the undo is over.
        ExpiringUndoManager* const undo = BaseTerminalController::undoManager();
        const std::shared_ptr<App> core = weak_app.lock();
        if (undo == nullptr || core == nullptr) return;
        undo->registerExpiringUndo<App>(core, undoTimeoutOf(*core), [weak_app, reopen](App&) {
          // The app is held weakly, so a waiting step does not keep it alive. The reopening
          // function registers its own opening, which makes the redone step undoable again.
          if (const std::shared_ptr<App> again = weak_app.lock()) reopen(again);
        });
      });
}

// The closes that ask first while a pane runs a process.
void closeWholeWindow(TerminalController& controller) { controller.closeWindow(); }
// Plain functions, because the step takes a function pointer and not a closure.
void closeOneTab(TerminalController& controller) { controller.closeTab(); }

// A sheet of the window asked for the tab; nobody waits for its answer.
Task<void> tellNoTabsInFullscreen(WindowId window) {
  // The coroutine takes the window's id and not a reference, since the window may go while the
  // question is up.
  std::string message = "Cannot Create New Tab";
  std::string informative = "New tabs are unsupported while in non-native fullscreen. Exit fullscreen and try again.";
  co_await Interaction::shared().warning(std::move(message), std::move(informative), window);
}

}  // namespace

// Tries the main window, then the last main one if it still lives, then the last controller
// listed, and gives null when there is none. The pointer does not keep the controller alive.
TerminalController* TerminalController::preferredParent() {
  const std::vector<TerminalController*> controllers = all();
  for (TerminalController* const controller : controllers) {
    if (controller->window() != nullptr && controller->window()->isMain()) return controller;
  }
  if (const std::shared_ptr<TerminalController> main = lastMain.lock()) return main.get();
  return controllers.empty() ? nullptr : controllers.back();
}

// Moves the window to the cascade's next point. A fullscreen window stays put, and so does one
// whose configuration gives both coordinates; one coordinate alone does not place it.
void TerminalController::cascadeIfUnpositioned(const TerminalController& controller, PlatformWindow& window) {
  if (window.isFullScreen()) return;
  if (controller.derivedConfig().windowPositionX && controller.derivedConfig().windowPositionY) return;
  // The list already holds the new window's controller, so fewer than two means that it is the
  // first, and the cascade starts again from the zero point.
  const Point from = all().size() < 2 ? Point{} : lastCascadePoint;
  // The call moves the window and returns where the next one should go, so its result must be
  // kept.
  lastCascadePoint = window.cascadeTopLeftFromPoint(from);
}

void TerminalController::applyInitialFullscreen(TerminalController& controller, const PlatformWindow* parent,
                                                const App& app) {
  // A fullscreen parent wins over the configuration: the new window goes native fullscreen even
  // when another mode, or none, is configured.
  if (parent != nullptr && parent->isFullScreen()) return controller.toggleFullscreen(FullscreenMode::native);
  const std::shared_ptr<const Config>& config = app.config.get();
  const std::optional<FullscreenMode> mode = config ? config->windowFullscreen() : std::nullopt;
  if (!mode) return;
  if (*mode == FullscreenMode::native) return controller.toggleFullscreen(*mode);
  // The other styles need the window shown first.
  MainQueue::shared().post([weak = controller.weak_from_this(), mode = *mode] {
    if (const std::shared_ptr<BaseTerminalController> alive = weak.lock()) alive->toggleFullscreen(mode);
  });
}

// Refuses just one case, a style that is in fullscreen and cannot hold tabs. The message is
// started and not waited for, so the caller gets its answer at once.
bool TerminalController::canCreateNewTab(const TerminalController& parent) {
  const std::shared_ptr<FullscreenStyle>& style = parent.fullscreenStyle;
  if (style == nullptr || !style->isFullscreen() || style->supportsTabs()) return true;
  if (const PlatformWindow* const window = parent.window()) {
    static_cast<void>(spawn(tellNoTabsInFullscreen(window->id())));
  }
  return false;
}

void TerminalController::insertTab(PlatformWindow& window, PlatformWindow& parent, const App& app) {
  TabGroup* const group = parent.tabGroup();
  // A window already in the parent's group is taken out first, so that it can be put in the
  // configured place.
  if (group != nullptr && group == window.tabGroup()) window.removeFromTabGroup();
  // The window stays on its own; the caller's presentation step notices that no tab was formed and
  // cascades it.
  if (window.tabbingMode() == TabbingMode::disallowed) return;
  const std::shared_ptr<const Config>& config = app.config.get();
  // In a group of three with the first tab as parent, "end" gives the new tab index 3, otherwise
  // it gets index 1 beside its parent. If the last window cannot be found, the tab also goes
  // beside its parent.
  if (config && config->windowNewTabPosition() == "end" && group != nullptr && !group->windows().empty()) {
    if (PlatformWindow* const last = WindowSystem::shared().window(group->windows().back())) {
      last->addTabbedWindow(window, TabOrdering::above);
      return;
    }
  }
  parent.addTabbedWindow(window, TabOrdering::above);
}

std::shared_ptr<TerminalController> TerminalController::newWindow(std::shared_ptr<App> app,
                                                                  std::optional<SurfaceConfiguration> baseConfig,
                                                                  const PlatformWindow* parent) {
  const PlatformWindow* const parent_window = parent != nullptr ? parent : windowOf(preferredParent());
  std::shared_ptr<TerminalController> controller = create(app, baseConfig, std::nullopt, parent_window);
  controller->loadWindow();
  applyInitialFullscreen(*controller, parent_window, *app);
  // Held weakly, so that a window closed before its first showing is not brought back.
  controller->scheduleInitialPresentation([weak = std::weak_ptr(controller)] {
    const std::shared_ptr<TerminalController> alive = weak.lock();
    if (alive == nullptr) return;
    alive->showWindow();
    if (TerminalWindowView* const view = alive->window()) cascadeIfUnpositioned(*alive, *view);
    WindowSystem::shared().activate();
  });
  // The redo remembers the parent the caller gave, not the one chosen here. If none was given, or
  // it has closed, the redo picks the preferred parent of that moment.
  registerOpening(controller, "New Window", closeWholeWindow,
                  [baseConfig, parent = idOf(parent)](const std::shared_ptr<App>& core) {
                    newWindow(core, baseConfig, liveWindow(parent));
                  });
  return controller;
}

std::shared_ptr<TerminalController> TerminalController::newWindowWithTree(std::shared_ptr<App> app, SurfaceTree tree,
                                                                          std::optional<Point> topLeft,
                                                                          bool confirmOnUndo) {
  // Measured before the new window loads the tree, while the panes still have the sizes they came
  // with. Two panes of 400 by 300 side by side ask for 800 by 300.
  const std::optional<Size> size =
      tree.isEmpty() ? std::nullopt
                     : std::optional(tree.root()->viewSize([](const SurfaceViewModel& pane) { return pane.frameSize; }));
  std::shared_ptr<TerminalController> controller = create(app, std::nullopt, tree);
  controller->loadWindow();
  controller->scheduleInitialPresentation([weak = std::weak_ptr(controller), size, topLeft] {
    const std::shared_ptr<TerminalController> alive = weak.lock();
    if (alive == nullptr) return;
    alive->showWindow();
    TerminalWindowView* const view = alive->window();
    if (view == nullptr) return;
    // Panes that were never laid out may measure zero; the window then keeps its own size.
    if (size && size->width > 0 && size->height > 0) {
      view->setContentSize(*size);
      view->constrainToScreen();
    }
    if (view->isFullScreen()) return;
    if (!topLeft) return cascadeIfUnpositioned(*alive, *view);
    Rect frame = view->frame();
    // The frame's origin is its lower left corner and y grows upwards, so the height is taken off:
    // a frame 300 high with its top at 800 starts at y 500. The content size must be set before
    // this, as it changes the height.
    frame.origin = {topLeft->x, topLeft->y - frame.size.height};
    view->setFrame(frame, true);
    view->constrainToScreen();
  });
  // The caller chooses whether undoing may ask about running processes. A redone window has no
  // corner to return to, so it is cascaded, and its own undo asks.
  registerOpening(controller, "New Window", confirmOnUndo ? closeWholeWindow : closeWindowImmediately,
                  [tree](const std::shared_ptr<App>& core) {
    newWindowWithTree(core, tree, std::nullopt, true);
  });
  return controller;
}

// Returns null, with nothing created, when there is no live parent window, when the parent is not
// a terminal window's, or when its fullscreen refuses tabs. Callers use the null to fall back to a
// window.
std::shared_ptr<TerminalController> TerminalController::newTab(std::shared_ptr<App> app, const PlatformWindow* parent,
                                                               std::optional<SurfaceConfiguration> baseConfig,
                                                               std::optional<SurfaceTree> tree) {
  const PlatformWindow* const given = parent != nullptr ? parent : windowOf(preferredParent());
  // The desktop's own window, which the tab changes.
  PlatformWindow* const parent_window = given != nullptr ? liveWindow(given->id()) : nullptr;
  if (parent_window == nullptr) return nullptr;
  auto* const parent_controller = dynamic_cast<TerminalController*>(controllerOf(*parent_window));
  // Checked before the controller is created, so a refused tab leaves no stray window behind.
  if (parent_controller == nullptr || !canCreateNewTab(*parent_controller)) return nullptr;

  std::shared_ptr<TerminalController> controller = create(app, baseConfig, std::move(tree), parent_window);
  TerminalWindowView* const window = controller->loadWindow();
  // Without a window there is nothing to insert, show or undo, but the caller still gets the
  // controller.
  if (window == nullptr) return controller;
  if (parent_window->isMiniaturized()) parent_window->deminiaturize();
  insertTab(*window, *parent_window, *app);
  controller->scheduleInitialPresentation([weak = std::weak_ptr(controller)] {
    const std::shared_ptr<TerminalController> alive = weak.lock();
    TerminalWindowView* const view = alive != nullptr ? alive->window() : nullptr;
    if (view == nullptr) return;
    if (!view->isFullScreen()) {
      // The group is read when the step runs, not when it is scheduled, since the tab may have
      // been moved or left alone in between.
      const TabGroup* const group = view->tabGroup();
      // The tab was not formed: it is a window of its own.
      if (group == nullptr || group->windows().size() == 1) cascadeIfUnpositioned(*alive, *view);
    }
    alive->showWindow();
    view->makeKeyAndOrderFront();
    WindowSystem::shared().activate();
  });
  // The tab's place in its group settles first.
  MainQueue::shared().postAfter(std::chrono::milliseconds(100), [weak = std::weak_ptr(controller)] {
    if (const std::shared_ptr<TerminalController> alive = weak.lock()) alive->relabelTabs();
  });
  registerOpening(controller, "New Tab", closeOneTab,
                  [baseConfig, parent = idOf(parent_window)](const std::shared_ptr<App>& core) {
                    PlatformWindow* const used = liveWindow(parent);
                    // A closed parent is caught before the call, because a tab asked for without a
                    // parent would join the preferred window, an unrelated one. A parent that
                    // refuses tabs makes the call return null. In both cases a window opens
                    // instead.
                    if (used == nullptr || newTab(core, used, baseConfig) == nullptr) newWindow(core, baseConfig);
                  });
  return controller;
}

}  // namespace vorlix
