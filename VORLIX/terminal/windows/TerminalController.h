#pragma once

// The controller of a standard terminal window (every terminal window but
// the quick terminal's): it chooses its window's style from the
// configuration, belongs to a project and a tab scope, presents its window
// one main-queue turn after it is made, and gives it its first frame from
// the configuration or the last window's. Main thread.
//
// The window is made by the window maker the interface installs, the first
// time the controller needs it; the maker keeps what it returns alive while
// the window is open and may keep the controller too (BaseTerminalController
// says how long).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/CancellationFlag.h"
#include "base/Defaults.h"
#include "terminal/windows/GridContentSize.h"
#include "base/MainQueue.h"
#include "base/Menu.h"
#include "base/UUID.h"
#include "bridge/DerivedConfig.h"
#include "terminal/NotesSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/splits/SplitLayoutPreset.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalTabColor.h"
#include "terminal/windows/WindowProjectScope.h"

namespace vorlix {

class AgentSidebarViewModel;

class TerminalController : public BaseTerminalController {
  struct Private {};

 public:
  // What a window that is recreated or restored is to belong to.
  struct RestoringProjectTag {
    std::optional<UUID> projectId;
    std::optional<UUID> workspaceId;
  };

  // The workspace of a project a folder lies in; none for the project's own
  // checkout. No tag at all: the folder is outside the project.
  struct RailTag {
    std::optional<UUID> workspaceId;

    friend bool operator==(const RailTag&, const RailTag&) = default;
  };

  // The project and workspace a new window starts in.
  struct ScopeIds {
    std::optional<UUID> projectId;
    std::optional<UUID> workspaceId;

    friend bool operator==(const ScopeIds&, const ScopeIds&) = default;
  };

  // The size a window returns to: a whole frame, or the content's natural
  // size.
  struct ContentIntrinsicSize {
    friend bool operator==(const ContentIntrinsicSize&, const ContentIntrinsicSize&) = default;
  };
  using DefaultSize = std::variant<Rect, ContentIntrinsicSize>;

  // The widths of the sidebars beside the window's content, as the sidebar
  // layout the sidebars' own code installs reports them.
  class SidebarLayout {
   public:
    virtual ~SidebarLayout() = default;
    virtual double sidebarWidth() const = 0;
    virtual double rightSidebarWidth() const = 0;
    // The right sidebar follows the window's project.
    virtual void setProjectId(std::optional<UUID> /*projectId*/) {}
    // Which sidebars are collapsed, and whether one pane fills the window
    // with both sidebars hidden. The collapse setters store the flag and
    // tell, and change the layout only outside pane fullscreen. A layout
    // that cannot collapse keeps both shown.
    virtual bool isLeftSidebarCollapsed() const { return false; }
    virtual bool isRightSidebarCollapsed() const { return false; }
    virtual bool isPaneFullscreen() const { return false; }
    virtual void setLeftSidebarCollapsed(bool /*collapsed*/) {}
    virtual void setRightSidebarCollapsed(bool /*collapsed*/) {}
    virtual void setPaneFullscreen(bool /*fullscreen*/) {}
  };
  using SidebarLayoutMaker = std::function<std::unique_ptr<SidebarLayout>(TerminalController&)>;

  // The model of the window's tab sidebar, as the sidebars' code installs
  // it.
  class TabSidebarModel {
   public:
    virtual ~TabSidebarModel() = default;
    // The project the tab sidebar shows.
    virtual std::optional<UUID> currentProjectId() const = 0;
    // Moves the tab sidebar's project to that workspace, or tells the user
    // its folder is gone.
    virtual void switchToWorkspace(const UUID& workspaceId) = 0;
  };
  // The model of the window's right sidebar, as the sidebars' code installs
  // it.
  class RightSidebarModel {
   public:
    virtual ~RightSidebarModel() = default;
    // Selects the tab and remembers it.
    virtual void setSelectedTab(RightSidebarTab tab) = 0;
    // The window's agent panel; none without one.
    virtual AgentSidebarViewModel* agentViewModel() const { return nullptr; }

    // The notes panel's model, made on first use.
    std::unique_ptr<NotesSidebarViewModel> notesViewModel;
  };
  struct SidebarModels {
    std::unique_ptr<TabSidebarModel> tabs;
    std::unique_ptr<RightSidebarModel> right;
  };
  using SidebarModelsMaker = std::function<SidebarModels(TerminalController&)>;

  // Makes the window of `controller` in the style named; none leaves the
  // controller without a window.
  using WindowMaker =
      std::function<TerminalWindowView*(const std::shared_ptr<TerminalController>& controller, std::string_view style)>;

  // `parent`: the window it is opened from. A restoring tag decides its
  // project, else the parent's project, else the folder it starts in.
  static std::shared_ptr<TerminalController> create(std::shared_ptr<App> app,
                                                    std::optional<SurfaceConfiguration> baseConfig = std::nullopt,
                                                    std::optional<SurfaceTree> tree = std::nullopt,
                                                    const PlatformWindow* parent = nullptr,
                                                    std::optional<RestoringProjectTag> restoring = std::nullopt);
  TerminalController(Private, std::shared_ptr<App> app, std::optional<SurfaceConfiguration> baseConfig,
                     std::optional<SurfaceTree> tree, const PlatformWindow* parent,
                     std::optional<RestoringProjectTag> restoring);
  ~TerminalController() override;

  static void installWindowMaker(WindowMaker maker);
  static void installSidebarLayoutMaker(SidebarLayoutMaker maker);
  static void installSidebarModelsMaker(SidebarModelsMaker maker);

  // Every terminal controller of the desktop's windows, in window order.
  static std::vector<TerminalController*> all();
  // The panes of all()'s trees: each window's leaves in tree order.
  static std::vector<std::shared_ptr<SurfaceViewModel>> allPanes();
  // The controller new tabs and windows attach to: the main window's, else
  // the last main one while it lives, else the last of all(); none without
  // a terminal window.
  static TerminalController* preferredParent();
  // The controller whose window last became main; its window delegate sets
  // it.
  static inline std::weak_ptr<TerminalController> lastMain;
  // Where the last cascade left off: the next cascaded window starts there.
  static inline Point lastCascadePoint;
  // Whether a terminal window has become key in this process.
  static inline bool reachedUsableWindow = false;
  // Where windows remember their frame when they move or resize, and new
  // ones read it; none installed: the standard defaults. The caller keeps
  // them alive while installed.
  static void installPositionDefaults(Defaults* defaults);
  static Defaults& positionDefaults();

  // A window with one fresh pane, attached to `parent` (none: the preferred
  // parent's window), presented on the next turn; undoable as "New Window".
  static std::shared_ptr<TerminalController> newWindow(std::shared_ptr<App> app,
                                                       std::optional<SurfaceConfiguration> baseConfig = std::nullopt,
                                                       const PlatformWindow* parent = nullptr);
  // A window around panes that exist already, at `topLeft` or cascaded.
  static std::shared_ptr<TerminalController> newWindowWithTree(std::shared_ptr<App> app, SurfaceTree tree,
                                                               std::optional<Point> topLeft, bool confirmOnUndo);
  // A tab in the group of `parent` (none: the preferred parent's window);
  // none when there is no parent or it cannot take a tab. Undoable as "New
  // Tab".
  static std::shared_ptr<TerminalController> newTab(std::shared_ptr<App> app, const PlatformWindow* parent = nullptr,
                                                    std::optional<SurfaceConfiguration> baseConfig = std::nullopt,
                                                    std::optional<SurfaceTree> tree = std::nullopt);

  // False, telling the user, while `parent` is in a fullscreen that has no
  // tabs.
  static bool canCreateNewTab(const TerminalController& parent);
  // Adds `window` to `parent`'s group where "window-new-tab-position" says:
  // after the group's last tab for "end", else right after `parent`. A
  // window that disallows tabbing stays on its own.
  static void insertTab(PlatformWindow& window, PlatformWindow& parent, const App& app);
  // Fullscreen like a fullscreen parent, else as the configuration says.
  static void applyInitialFullscreen(TerminalController& controller, const PlatformWindow* parent, const App& app);
  // Cascades `window` from the last cascaded one (from (0, 0) while there
  // is at most one terminal window) unless it is fullscreen or the
  // configuration places windows.
  static void cascadeIfUnpositioned(const TerminalController& controller, PlatformWindow& window);

  // The name of the window style the configuration asks for; none: the
  // application has no configuration of its own.
  static std::string_view windowStyleName(const Config* appConfig);
  std::string_view windowStyleName() const;

  // Whether a window whose first pane is made from `baseConfig` is saved
  // with the session: not when it was started for a command.
  static bool isRestorable(const std::optional<SurfaceConfiguration>& baseConfig);
  static ScopeIds chooseProjectScope(const std::optional<RestoringProjectTag>& restoring,
                                     const std::optional<ScopeIds>& parentScope, const ProjectDirectory* directory,
                                     const std::optional<std::string>& workingDirectory);

  // The key two folders compare by: absolute, "~" expanded, normalised,
  // without trailing slashes, NFC; a "file://" URL's path. None for a path
  // that is not absolute. Case is kept: the file systems here tell it.
  static std::optional<std::string> normalizedFolderKey(const std::optional<std::string>& path);
  // Which workspace of `project` the folder `path` lies in: the deepest
  // whose folder holds it, else the project's active one when the
  // project's folder holds it; none outside the project.
  static std::optional<RailTag> railTag(const std::optional<std::string>& path, const TerminalProject& project);

  // The window, made on first use; none when no maker is installed, the
  // maker made none, or the window closed.
  TerminalWindowView* loadWindow();

  // `frame` moved to the configured position on `screen`: the distance of
  // its top left from the visible frame's, kept inside it. Unchanged
  // without both coordinates.
  Rect positionedFrame(const Screen& screen, const Rect& frame) const;
  std::optional<DefaultSize> defaultSize() const;
  bool differsFromDefaultSize(const DefaultSize& size) const;
  // The content's natural size with the sidebars beside it; none while it
  // has none.
  std::optional<Size> intrinsicContentSize() const;
  void returnToDefaultSize();
  // Places the window (the last window's origin, and its size when there is
  // no default size; else centred) and shows it.
  void showWindow(const Defaults& defaults = positionDefaults());
  // Runs `present` on the next turn unless cancelled first (by a newer
  // schedule or the window closing) or the controller went.
  void scheduleInitialPresentation(std::function<void()> present);
  // What recreates a closed tab or single-tab window: the panes themselves,
  // which it keeps alive, and where the tab was.
  struct UndoState {
    Rect frame;
    SurfaceTree surfaceTree;
    std::optional<UUID> focusedSurface;
    std::optional<std::size_t> tabIndex;
    std::weak_ptr<const TabGroup> tabGroup;
    TerminalTabColor tabColor = TerminalTabColor::none;
    std::optional<UUID> projectId;
    std::optional<UUID> tabScopeId;
  };

  // True from just before a tab or window closes here until 0.05 s after.
  static inline bool closeInProgress = false;

  // The close actions: each asks first, on a sheet, while a pane that would
  // go runs a process. The last tab of a window closes the window.
  void closeTab();
  void closeOtherTabs();
  void closeTabsOnTheRight();
  // The window with every tab of its group; the sheet goes on the first tab
  // whose pane runs a process.
  void closeWindow() override;
  // Every terminal window, asking first on the window of the first pane
  // that runs a process.
  static void closeAllWindows();
  // Runs `action` when the answer is the first button.
  static void runIfFirstButton(int answer, const std::function<void()>& action);

  // None without a window or panes.
  static std::optional<UndoState> undoState(const TerminalController& controller);
  // A controller showing the state's panes where they were: in the old
  // group at the old index while that group lives, else a window of its own.
  static std::shared_ptr<TerminalController> recreate(std::shared_ptr<App> app, const UndoState& state);
  // The tabs of a closed window back in one window, in order, with the tab
  // at `keyIndex` (else the last) selected; the first of them.
  static std::shared_ptr<TerminalController> restoreTabGroup(std::shared_ptr<App> app,
                                                             const std::vector<UndoState>& states,
                                                             std::optional<std::size_t> keyIndex);

  // Closes `controller`'s tab without asking; the last tab closes its
  // window. Undoable as "Close Tab", with a redo when `registerRedo`.
  static void closeTabUndoably(TerminalController& controller, bool registerRedo);
  // Closes `controller`'s window with every tab of its group without
  // asking; undoable as "Close Window".
  static void closeWindowImmediately(TerminalController& controller);
  static void registerUndoForCloseWindow(TerminalController& controller);
  // Without asking, each undoable in one group that also reselects
  // `controller`'s tab.
  static void closeOtherTabsImmediately(TerminalController& controller);
  static void closeTabsOnTheRightImmediately(TerminalController& controller);
  // Each one's tab, one undo group named `actionName`; no tab has a redo.
  static void closeTabsUndoably(const std::vector<TerminalController*>& controllers, const std::string& actionName);
  static void closeAllWindowsImmediately();

  // Gives every tab of the window's group the glyphs of its "goto_tab:N"
  // binding as its key-equivalent label.
  void relabelTabs();
  // Relabels the tabs when their order changed since the last check.
  void checkTabOrder();
  // The look a surface's settings give: the window's zoom state and title
  // font follow them.
  using SurfaceAppearance = vorlix::DerivedConfig;
  void syncAppearance(const SurfaceAppearance& appearance);
  // Takes `id` as the tab scope unless another controller has it.
  void adoptTabScopeId(std::optional<UUID> id);

  const UUID& tabScopeId() const { return tab_scope_id_; }
  bool restorable() const { return restorable_; }
  WindowProjectScope& projectScope() { return project_scope_; }
  const WindowProjectScope& projectScope() const { return project_scope_; }
  // The project, then the workspace; the right sidebar follows the project.
  void setProjectScope(std::optional<UUID> projectId, std::optional<UUID> workspaceId);
  // The tab's context menu: a project's id moves the tab into that project
  // and its active workspace; anything else, or a project that is gone,
  // takes it out of every project.
  void moveTabToProjectFromContextMenu(const MenuRepresentedObject& represented);
  // None until the sidebars' code installs its maker.
  SidebarLayout* sidebarLayoutView() const { return sidebar_layout_.get(); }
  // None until the sidebars' code installs its maker.
  TabSidebarModel* sidebarViewModel() const { return sidebar_models_.tabs.get(); }
  RightSidebarModel* rightSidebarViewModel() const { return sidebar_models_.right.get(); }

  // The sidebars' commands. Each does nothing without the layout or model
  // it acts on.
  void toggleLeftSidebar();
  void toggleRightSidebar();
  // `represented`: a tab's raw value; anything else does nothing.
  void showRightSidebarTab(const MenuRepresentedObject& represented);
  // These two switch every window's right sidebar to their tab, and
  // expand this window's.
  void openHelpTab();
  void revealBrowserSidebar();
  void showNote(const UUID& entryId, const UUID& projectId);
  // Hides both sidebars and zooms the focused pane, or shows them again
  // and unzooms the tree.
  void togglePaneFullscreen();

  // The workspaces of the tab sidebar's project. Each does nothing without
  // one.
  void newWorkspace();
  void manageWorkspaces();
  // `represented`: a workspace's id; anything else does nothing.
  void switchToWorkspace(const MenuRepresentedObject& represented);
  // Wrap around at either end; nothing with fewer than two workspaces.
  void nextWorkspace() { stepWorkspace(1); }
  void previousWorkspace() { stepWorkspace(-1); }
  // Whether the workspace item is enabled, ticking a switch item; none for
  // an item of another action.
  std::optional<bool> validateWorkspaceItem(MenuItem& item) const;

  // The window's own items first, then the base's.
  bool validateMenuItem(MenuItem& item) override;
  // Switches the focused pane's prompts being answered automatically; a
  // beep without a focused pane, or while nothing answers prompts.
  void toggleAutoAnswerForFocusedPane();
  // Ticks and titles the item for the focused pane; disabled without one,
  // or while nothing answers prompts.
  bool validateAutoAnswerItem(MenuItem& item) const;

  // The actions on the window's split tree as a whole. Each ends quietly
  // when what it needs (window, focused pane, tree, preset) is missing.
  void toggleSplitLayoutLock() { splitLayoutLocked = !splitLayoutLocked; }
  // Asks for a name and saves the tree's shape, as it is now, as a preset
  // of the window's project.
  void saveSplitLayoutPreset();
  // Pops up the menu of the project's presets.
  void applySplitLayoutPreset();
  // The preset whose id is represented, among the project's.
  void applyNamedSplitLayoutPreset(const MenuRepresentedObject& represented);
  // The built-in layout whose id is represented.
  void applyBuiltInGridLayout(const MenuRepresentedObject& represented);
  // Opens the layout picker, or closes the one shown.
  void showLayoutPicker();
  // Splits the focused pane downwards and starts tmux in the new pane.
  void newTmuxPane();
  void toggleBroadcastInput();
  bool isBroadcastingInput() const;
  // Compares the focused pane with the only other one, or pops up a menu
  // of the others.
  void compareFocusedPaneWithSibling();
  // With the pane whose id is represented.
  void compareFocusedPaneWithChosen(const MenuRepresentedObject& represented);
  // The presets of the window's project; the global ones without one.
  std::vector<SplitLayoutPreset> splitLayoutPresets() const;

  // Where the window's menus pop up and its layout picker hangs from, from
  // the content's top-left.
  static constexpr Point menuPoint{20, 20};
  static constexpr Point layoutPickerAnchor{20, 24};
  // How long a new tmux pane's shell has to start before tmux is typed.
  static constexpr std::chrono::milliseconds tmuxTypingDelay{150};
  // The last picker shown, until a new one replaces it.
  std::unique_ptr<WindowPopover> layoutPickerPopover;

  // The core's tab requests from a pane of this window: move the selected
  // tab, select another, give the window its default size, and toggle
  // fullscreen in the mode given. Another window's pane changes nothing.
  void onMoveTabWithNotification(const Notification& note);
  void onGotoTabWithNotification(const Notification& note);
  void onResetWindowSizeWithNotification(const Notification& note);
  void onToggleFullscreenWithNotification(const Notification& note);

  void surfaceTreeDidChange(const SurfaceTree& from, const SurfaceTree& to) override;
  // The whole tree closes its tab, or its window when the tab is alone,
  // through their own confirmations.
  void closeSurface(const SurfaceTree::Node& node, bool withConfirmation) override;
  using BaseTerminalController::replaceSurfaceTree;
  // An empty tree closes the tab undoably instead.
  void replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                          std::shared_ptr<SurfaceViewModel> moveFocusFrom,
                          std::optional<std::string> undoAction) override;
  // A window without panes takes its look from the configuration.
  void applyDerivedConfig(const Config& config) override;
  // The window's look follows the focused pane's settings from now on.
  void focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) override;
  void syncAppearance() override;
  // Hands the close to the group's close coordinator, which answers with a
  // tab or the whole window; the window never closes itself.
  bool windowShouldClose() override;
  void windowWillClose() override;
  void windowDidBecomeKey() override;
  void windowDidResignKey() override;
  void windowDidBecomeMain() override;
  void windowDidMove() override;
  void windowDidResize() override;
  // How long after the last resize an unlocked layout is re-balanced.
  static constexpr std::chrono::milliseconds reflowDelay{150};
  // Writes the window's restorable state into the session's coder for it:
  // its version, and the installed encoder's "state".
  void windowWillEncodeRestorableState(nlohmann::json& coder) const;
  static constexpr int restorableStateVersion = 9;

  // The subscriptions to the focused pane's look.
  std::vector<Connection> surfaceAppearanceCancellables;
  bool tabListenForFrame = false;
  std::size_t tabWindowsHash = 0;
  bool splitLayoutLocked = true;

 protected:
  void windowDidLoad() override;
  std::optional<std::string> projectName() const override;
  std::optional<UUID> tabReference() const override { return tab_scope_id_; }

 private:
  // The coordinator of the window's close requests, under the window.
  class CloseCoordination;

  void applyDefaultSize(const std::optional<DefaultSize>& size);
  // The cells the focused pane's first window shows when the core asked for
  // no size of its own: the configured ones, else in the only window of a
  // start with no stored window size, the standard 80 × 24.
  std::optional<GridCells> initialGridCells() const;
  void giveInitialSize(SurfaceViewModel& pane) const;
  void cancelInitialPresentation();
  // Turns the core's close requests for one of the panes into the actions.
  void observeCloseRequests();
  void observeTabRequests();
  // Makes the window's close coordinator the one its group's requests find.
  void registerCloseCoordination(WindowId window);
  // The tab's tooltip follows the window's project.
  void observeProjectForTooltip();
  // A shown window's frame is the one the next window opens with.
  void rememberFrame() const;
  // The current project goes when its last window closes.
  void releaseCurrentProject() const;
  // The next cascaded window starts from the key window's corner.
  void resetCascadePoint(const PlatformWindow& closing) const;
  // The rail follows the window the user works in.
  void syncCurrentProject() const;
  void syncActiveWorkspace() const;
  void scheduleReflow();
  // The right sidebar shown: expanded when it is collapsed.
  void expandRightSidebar();
  // The tab sidebar's project, from the directory.
  std::optional<TerminalProject> sidebarProject() const;
  void stepWorkspace(int step);

  const bool restorable_;
  UUID tab_scope_id_;
  WindowProjectScope project_scope_;
  std::shared_ptr<CancellationFlag> pending_initial_presentation_;
  std::unique_ptr<SidebarLayout> sidebar_layout_;
  SidebarModels sidebar_models_;
  bool window_loaded_ = false;
  // Shared: a decision of a coordinator may free this controller while the
  // coordinator is still answering.
  std::shared_ptr<CloseCoordination> close_coordination_;
  Connection project_tooltip_;
  std::optional<TimerId> pending_reflow_;
};

}  // namespace vorlix
