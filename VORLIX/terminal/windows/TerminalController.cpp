/*
 * Makes terminal controllers, chooses the project and workspace each one starts in, and fits out
 * its window when that loads. The constructor settles the scope, and loadWindow() later has the
 * installed maker build the window, which windowDidLoad() then sizes and fills. The makers sit in
 * process-wide slots and have to be installed before a window loads, because a controller tries
 * only once. Controllers are found through the window system's windows, so the checks across
 * controllers see those that have a window. Later changes of the split tree are passed on to the
 * window, and an empty tree closes it.
 */
#include "terminal/windows/TerminalController.h"

#include <algorithm>
#include <utility>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowRestoration.h"

namespace vorlix {
namespace {

// A function-local static is built on first use, so a maker can be installed at any point of
// start-up. The slot holds an empty function until then, which callers test before calling. The
// two slots below work alike.
TerminalController::WindowMaker& installedWindowMaker() {
  static TerminalController::WindowMaker maker;
  return maker;
}

TerminalController::SidebarLayoutMaker& installedSidebarLayoutMaker() {
  static TerminalController::SidebarLayoutMaker maker;
  return maker;
}

TerminalController::SidebarModelsMaker& installedSidebarModelsMaker() {
  static TerminalController::SidebarModelsMaker maker;
  return maker;
}

// None for a missing parent or one run by another kind of controller. A terminal parent outside
// every project gives a scope with empty ids, which chooseProjectScope passes over like a missing
// one.
std::optional<TerminalController::ScopeIds> scopeOfParent(const PlatformWindow* parent) {
  const auto* const controller =
      parent != nullptr ? dynamic_cast<const TerminalController*>(BaseTerminalController::controllerOf(*parent)) : nullptr;
  if (controller == nullptr) return std::nullopt;
  return TerminalController::ScopeIds{controller->projectScope().projectId.get(),
                                      controller->projectScope().workspaceId.get()};
}

std::vector<const WindowContext*> terminalWindowsInOrder() {
  const std::vector<TerminalController*> controllers = TerminalController::all();
  return {controllers.begin(), controllers.end()};
}

}  // namespace

std::shared_ptr<TerminalController> TerminalController::create(std::shared_ptr<App> app,
                                                               std::optional<SurfaceConfiguration> baseConfig,
                                                               std::optional<SurfaceTree> tree,
                                                               const PlatformWindow* parent,
                                                               std::optional<RestoringProjectTag> restoring) {
  WindowContext::installWindowsInOrder(terminalWindowsInOrder);
  // loadWindow and scheduleInitialPresentation need the controller to be owned by a shared
  // pointer, as it is from here.
  return std::make_shared<TerminalController>(Private{}, std::move(app), std::move(baseConfig), std::move(tree), parent,
                                              std::move(restoring));
}

// The base gets baseConfig without a move because isRestorable and the choice of project still
// read it afterwards.
TerminalController::TerminalController(Private, std::shared_ptr<App> app,
                                       std::optional<SurfaceConfiguration> baseConfig,
                                       std::optional<SurfaceTree> tree, const PlatformWindow* parent,
                                       std::optional<RestoringProjectTag> restoring)
    : BaseTerminalController(std::move(app), baseConfig, std::move(tree)), restorable_(isRestorable(baseConfig)) {
  const ScopeIds scope = chooseProjectScope(restoring, scopeOfParent(parent), ProjectDirectory::installed(),
                                            baseConfig ? baseConfig->workingDirectory : std::nullopt);
  project_scope_.projectId.set(scope.projectId);
  project_scope_.workspaceId.set(scope.workspaceId);
  // Qt tells of no view's frame change: the strip's layouts after tabs were
  // added, removed or moved stand for those a reordered tab makes.
  notifications.observe(TabGroup::tabsChanged, nullptr, [this](const Notification&) { checkTabOrder(); });
  observeCloseRequests();
  observeTabRequests();
}

void TerminalController::installWindowMaker(WindowMaker maker) { installedWindowMaker() = std::move(maker); }

void TerminalController::installSidebarLayoutMaker(SidebarLayoutMaker maker) {
  installedSidebarLayoutMaker() = std::move(maker);
}

void TerminalController::installSidebarModelsMaker(SidebarModelsMaker maker) {
  installedSidebarModelsMaker() = std::move(maker);
}

// The cast drops windows with no controller or another kind. The pointers do not own, so use them
// at once rather than keep them across turns.
std::vector<TerminalController*> TerminalController::all() {
  std::vector<TerminalController*> controllers;
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    if (auto* const controller = dynamic_cast<TerminalController*>(controllerOf(*window))) {
      controllers.push_back(controller);
    }
  }
  return controllers;
}

// Unlike all(), the result shares ownership: the panes live at least as long as the caller holds
// it.
std::vector<std::shared_ptr<SurfaceViewModel>> TerminalController::allPanes() {
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  for (const TerminalController* controller : all()) {
    const SurfaceTree& tree = controller->surfaceTree.get();
    panes.insert(panes.end(), tree.begin(), tree.end());
  }
  return panes;
}

std::string_view TerminalController::windowStyleName(const Config* appConfig) {
  // Missing decorations outrank the title bar style: even "hidden" gives "Terminal" then.
  if (appConfig == nullptr || !appConfig->windowDecorations()) return "Terminal";
  switch (appConfig->macosTitlebarStyle()) {
    case Config::MacOSTitlebarStyle::native:
      return "Terminal";
    case Config::MacOSTitlebarStyle::transparent:
      return "TerminalTransparentTitlebar";
    // The title bar tabs of the older desktops: this one draws its own.
    case Config::MacOSTitlebarStyle::tabs:
      return "TerminalTabsTitlebarVentura";
    case Config::MacOSTitlebarStyle::hidden:
      return "TerminalHiddenTitlebar";
  }
  // Reached only by a value outside the cases above.
  return "TerminalTransparentTitlebar";
}

std::string_view TerminalController::windowStyleName() const {
  return windowStyleName(nimbrel()->config.get().get());
}

// A missing command and an empty one count alike; a window started for "top" is not restorable.
bool TerminalController::isRestorable(const std::optional<SurfaceConfiguration>& baseConfig) {
  return !baseConfig || !baseConfig->command || baseConfig->command->empty();
}

TerminalController::ScopeIds TerminalController::chooseProjectScope(const std::optional<RestoringProjectTag>& restoring,
                                                                    const std::optional<ScopeIds>& parentScope,
                                                                    const ProjectDirectory* directory,
                                                                    const std::optional<std::string>& workingDirectory) {
  // A tag decides even when its ids are empty: the window then belongs to no project instead of
  // taking its parent's.
  if (restoring) return {restoring->projectId, restoring->workspaceId};
  const std::optional<UUID> current = directory != nullptr ? directory->currentProjectId() : std::nullopt;
  // The parent's scope holds only while it agrees with the current project or there is none. With
  // a parent in project A and B current, the folder is matched against B below, and a folder
  // outside B leaves the window without a project.
  if (parentScope && parentScope->projectId && (!current || current == parentScope->projectId)) return *parentScope;
  const std::optional<TerminalProject> project = directory != nullptr ? directory->currentProject() : std::nullopt;
  if (!project) return {};
  const std::optional<RailTag> tag = railTag(workingDirectory, *project);
  if (!tag) return {};
  // A tag without a workspace still places the window in the project, in its own checkout.
  return {project->id, tag->workspaceId};
}

TerminalWindowView* TerminalController::loadWindow() {
  if (window_loaded_) return window();
  // Set before the maker runs, so a call made from within it cannot build a second window. A
  // failed attempt is not repeated either: later calls just return window().
  window_loaded_ = true;
  const WindowMaker& maker = installedWindowMaker();
  if (!maker) return nullptr;
  TerminalWindowView* const view =
      maker(std::static_pointer_cast<TerminalController>(shared_from_this()), windowStyleName());
  if (view != nullptr) setWindow(*view);
  return view;
}

// Needs the window to be set already, since it is dereferenced without a test.
void TerminalController::windowDidLoad() {
  BaseTerminalController::windowDidLoad();
  TerminalWindowView& view = *window();
  registerCloseCoordination(view.id());
  view.setRestorable(restorable_);
  if (restorable_) view.setIdentifier("TerminalWindowRestoration");
  // A new tab or window is part of the session from now on.
  WindowRestoration::invalidateInstalled();
  const SurfaceTree& tree = surfaceTree.get();
  // A single pane takes the focus at once; a split tree keeps whatever focus it has. The qualified
  // call runs the base's version and bypasses this class's override.
  if (!tree.isEmpty() && tree.root()->isLeaf()) BaseTerminalController::focusedSurfaceDidChange(*tree.root()->asLeaf());
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  // Comes before setContent, which is handed the pane's initialSize.
  if (focused) giveInitialSize(*focused);
  view.setContent({*nimbrel(), *this, *this, focused ? focused->initialSize : std::nullopt});
  if (const std::shared_ptr<const Config>& config = nimbrel()->config.get()) syncAppearance(SurfaceAppearance(*config));
  if (const SidebarLayoutMaker& maker = installedSidebarLayoutMaker()) sidebar_layout_ = maker(*this);
  if (const SidebarModelsMaker& maker = installedSidebarModelsMaker()) sidebar_models_ = maker(*this);
  observeProjectForTooltip();

  const std::optional<DefaultSize> size = defaultSize();
  applyDefaultSize(size);
  // A natural size carries no origin, so the position is worked out from the frame the window has
  // once the size is applied. A whole frame brings its own origin and skips this.
  if (size && std::holds_alternative<ContentIntrinsicSize>(*size)) {
    std::optional<Screen> screen = view.screen();
    if (!screen) screen = WindowSystem::shared().mainScreen();
    if (screen) view.setFrame(positionedFrame(*screen, view.frame()), true);
  }
  // New tabs join their group explicitly.
  TabGroup* const group = view.tabGroup();
  // A group of one holds just this window and is left alone, as is a fullscreen window.
  if (!view.isFullScreen() && group != nullptr && group->windows().size() > 1) group->remove(view.id());
}

void TerminalController::scheduleInitialPresentation(std::function<void()> present) {
  cancelInitialPresentation();
  auto job = std::make_shared<CancellationFlag>();
  pending_initial_presentation_ = job;
  // The job holds the controller weakly, so a waiting presentation does not keep it alive; once it
  // runs, the locked pointer does until the end.
  MainQueue::shared().post([weak = weak_from_this(), job, present = std::move(present)] {
    const std::shared_ptr<BaseTerminalController> alive = weak.lock();
    if (alive == nullptr) return;
    auto& self = static_cast<TerminalController&>(*alive);
    if (!job->isCancelled()) present();
    // present() may itself schedule a newer job; the comparison keeps this one from clearing it.
    if (self.pending_initial_presentation_ == job) self.pending_initial_presentation_ = nullptr;
  });
}

void TerminalController::cancelInitialPresentation() {
  // The queued closure holds the flag too, so dropping the pointer alone would not stop it.
  if (pending_initial_presentation_) pending_initial_presentation_->cancel();
  pending_initial_presentation_ = nullptr;
}

void TerminalController::adoptTabScopeId(std::optional<UUID> id) {
  if (!id || *id == tab_scope_id_) return;
  const std::vector<TerminalController*> others = all();
  // Two tabs must not share a scope, so an id that another window's controller holds is refused
  // and this one keeps its own.
  const bool taken = std::ranges::any_of(
      others, [&](const TerminalController* other) { return other != this && other->tab_scope_id_ == *id; });
  if (taken) return;
  tab_scope_id_ = *id;
  WindowRestoration::invalidateInstalled();
}

void TerminalController::surfaceTreeDidChange(const SurfaceTree& from, const SurfaceTree& to) {
  BaseTerminalController::surfaceTreeDidChange(from, to);
  // Without a window there is nothing to mark as zoomed or to close; the base has handled the
  // change by then.
  if (window() == nullptr) return;
  WindowRestoration::invalidateInstalled();
  window()->setSurfaceIsZoomed(to.zoomed() != nullptr);
  if (!to.isEmpty()) return;
  // The window's holder may let go of the controller while it closes.
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  // Stays last, with the local pointer holding the controller until the call returns.
  window()->close();
}

}  // namespace vorlix
