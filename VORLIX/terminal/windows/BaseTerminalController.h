#pragma once

// The controller of one terminal window: it owns the window's panes as a
// split tree, knows which pane has the keyboard focus, is the root view's
// model and delegate, answers its window's events, and is the context every
// pane of its tree reads its window through. Main thread.
//
// Ownership. A controller lives in a shared_ptr (its undo steps and queued
// work hold it weakly). Its window belongs to the interface: the controller
// holds it without owning it from the moment it is loaded until
// windowWillClose, and never touches it after. Whatever keeps the controller
// (the interface's tab page, say) lets go of it no sooner than its
// windowWillClose; a controller closing its own window keeps itself alive
// until it returns, so a holder may let go during the close.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Connection.h"
#include "base/AppError.h"
#include "base/FullscreenMode.h"
#include "base/FullscreenStyle.h"
#include "base/Geometry.h"
#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/Menu.h"
#include "base/NotificationCenter.h"
#include "base/Rgba.h"
#include "base/Subscriptions.h"
#include "base/UUID.h"
#include "base/UndoManager.h"
#include "bridge/App.h"
#include "bridge/Config.h"
#include "bridge/KeyInput.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/WindowContext.h"
#include "terminal/ClipboardConfirmation.h"
#include "terminal/windows/PaneAddOns.h"
#include "terminal/windows/TabActivity.h"
#include "terminal/windows/TerminalViewModel.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {

class ExpiringUndoManager;
class FullscreenStyle;
class SplitLayoutShape;
class SurfaceViewModel;
struct TerminalSplitOperation;
enum class TerminalSplitDropZone : std::uint8_t;

class BaseTerminalController : public TerminalViewModel,
                               public TerminalViewDelegate,
                               public TerminalWindowDelegate,
                               public WindowContext,
                               public ClipboardConfirmationViewDelegate,
                               public FullscreenDelegate,
                               public std::enable_shared_from_this<BaseTerminalController> {
 public:
  // The window-level values of one configuration, fixed once made.
  struct DerivedConfig {
    // For a window without a controller.
    DerivedConfig();
    explicit DerivedConfig(const Config& config);

    MacOSTitlebarProxyIcon macosTitlebarProxyIcon = MacOSTitlebarProxyIcon::visible;
    bool windowStepResize = false;
    bool focusFollowsMouse = false;
    Config::SplitPreserveZoom splitPreserveZoom;
    MacOSWindowButtons macosWindowButtons = MacOSWindowButtons::visible;
    Config::MacOSTitlebarStyle macosTitlebarStyle = Config::MacOSTitlebarStyle::transparent;
    bool maximize = false;
    std::optional<std::int16_t> windowPositionX;
    std::optional<std::int16_t> windowPositionY;
    // The cells a new window shows; 0: unset.
    std::uint32_t windowWidth = 0;
    std::uint32_t windowHeight = 0;
    std::optional<std::string> title;
    Config::BackgroundBlur backgroundBlur;
    Rgba backgroundColor;
    double backgroundOpacity = 1.0;

    friend bool operator==(const DerivedConfig&, const DerivedConfig&) = default;
  };

  // The window's frame and its screen's visible frame when it last moved.
  struct SavedFrame {
    Rect window;
    Rect screen;
  };

  // A modifier key pressed or released.
  struct FlagsChangedEvent {
    KeyInput key;
    Input::Action action = Input::Action::press;
  };

  // Stops the process, after the fault line, when the app has no core app:
  // a window without a core has nothing to show. `tree` given: it is the
  // window's, and no pane is made; else one pane of `baseConfig`.
  BaseTerminalController(std::shared_ptr<App> app, std::optional<SurfaceConfiguration> baseConfig,
                         std::optional<SurfaceTree> tree);
  ~BaseTerminalController() override;
  BaseTerminalController(const BaseTerminalController&) = delete;
  BaseTerminalController& operator=(const BaseTerminalController&) = delete;

  // The application's undo manager, installed by the interface; none: tree
  // changes happen without undo.
  static void installUndoManager(ExpiringUndoManager* manager);
  static ExpiringUndoManager* undoManager();

  // Posted after every change of a controller's tree, the controller as
  // sender.
  static constexpr std::string_view surfaceTreeChanged = "vorlix.surfaceTreeChanged";
  // Posted when another pane, or none, takes the focus; the controller as
  // sender.
  static constexpr std::string_view focusedSurfaceChanged = "vorlix.focusedSurfaceChanged";
  // Posted when the window shows another title; the controller as sender.
  static constexpr std::string_view windowTitleChanged = "vorlix.windowTitleChanged";
  // Posted on the main queue when `bell` changes, the controller as sender
  // and the new value under `hasBell`.
  static constexpr std::string_view bellDidChange = "tech.tovrin.vorlix.terminalWindowBellDidChange";
  static constexpr std::string_view hasBell = "tech.tovrin.vorlix.terminalWindowBellDidChange.hasBell";

  // The controller of a terminal window, or none for another window.
  static BaseTerminalController* controllerOf(const PlatformWindow& window);
  // The controller whose tree holds `pane`: the one the pane reads its
  // window through, else the first in window order; none outside every tree.
  static std::shared_ptr<BaseTerminalController> controllerForView(const SurfaceViewModel& pane);
  // The controller of the tab `window`'s group shows, else of the window
  // itself; none for another window.
  static BaseTerminalController* selectedTabController(const PlatformWindow& window);
  // That controller's focused pane, else its first; none without panes.
  static std::shared_ptr<SurfaceViewModel> focusedOrFirstSurface(const PlatformWindow& window);
  // The folder work for `window` starts in: its tab's project's folder,
  // else that pane's working directory.
  static std::optional<std::string> focusedSurfaceWithProject(const PlatformWindow& window);
  struct FrontmostSurface {
    std::shared_ptr<SurfaceViewModel> pane;
    std::optional<std::string> folder;
  };
  // The pane of the first window that has one, trying the key window, the
  // main one, the visible ones and then the others.
  static FrontmostSurface frontmostSurfaceWithProject();
  // Brings `pane` in front of the user: the application, its window, out of
  // a zoom that hides it; false when no controller holds it.
  static bool revealSurface(const SurfaceViewModel& pane);
  // Shows a window that reveals itself in its own way (the quick
  // terminal's); the others show through revealSurface alone.
  virtual void revealWindow() {}

  const std::shared_ptr<App>& nimbrel() const { return nimbrel_; }
  const DerivedConfig& derivedConfig() const { return derived_config_; }
  // None until loaded, and again once it closed.
  TerminalWindowView* window() const { return window_; }

  // How long its undo steps stay: its core app's "undo-timeout".
  std::chrono::milliseconds undoTimeout() const;

  // The only way the tree changes: stores it, then runs surfaceTreeDidChange.
  void setSurfaceTree(SurfaceTree tree);

  // The overridable operations, in the order the class declares them.
  // `at`'s pane gets a new neighbour on `side`; none when `at` is not a leaf
  // of this tree or the insertion fails.
  virtual std::shared_ptr<SurfaceViewModel> newSplit(const SurfaceViewModel& at, SplitInsertDirection side,
                                                     std::optional<SurfaceConfiguration> baseConfig = std::nullopt);
  // On a later turn: brings the window and the application forward, and
  // hands the pane the focus a turn after that. Nothing for a pane of
  // another tree.
  virtual void focusSurface(const std::shared_ptr<SurfaceViewModel>& pane);
  virtual void surfaceTreeDidChange(const SurfaceTree& from, const SurfaceTree& to);
  // Tells every pane whether it has the keyboard focus.
  virtual void syncFocusToSurfaceTree();
  // Takes `node` out of the tree; with confirmation, once the user agreed
  // in a "Close Terminal?" sheet (at once without a window). Nothing for a
  // node of another tree, or while the sheet is up.
  virtual void closeSurface(const SurfaceTree::Node& node, bool withConfirmation);
  // Takes `node` out of the tree now, as the undoable "Close Terminal".
  void closeSurfaceNow(const SurfaceTree::Node& node);
  // Undoable with the undo manager: undo puts the old tree back and focuses
  // `moveFocusFrom`, redo replaces it again. The focus moves on a later turn.
  virtual void replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                                  std::shared_ptr<SurfaceViewModel> moveFocusFrom,
                                  std::optional<std::string> undoAction);
  // Pulls the window back inside its screen's visible frame on the left
  // and at the bottom, unless it was last put outside there, and shrinks it
  // to that frame.
  virtual void fitWindowToScreen();
  // Enters fullscreen in `mode`, or leaves the fullscreen the window is
  // in. A toggle in another mode than the one the window is in only leaves
  // it; the next toggle enters the new mode. The window keeps one style
  // object while it toggles in one mode, whose saved state goes with it.
  virtual void toggleFullscreen(FullscreenMode mode);
  // The style entered or left fullscreen: the update pill and the window's
  // look follow.
  void fullscreenDidChange() override;
  virtual void applyDerivedConfig(const Config& config);
  // Gives the event to every pane the window system does not: all of them
  // but the focused one in the main window, all of them elsewhere.
  virtual FlagsChangedEvent forwardFlagsChanged(const FlagsChangedEvent& event);
  void focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) override;
  // A translucent background turns opaque and back, outside fullscreen.
  virtual void toggleBackgroundOpacity();
  // A pane asks through the const context it holds; the controller behind
  // it is never a const object.
  void toggleBackgroundOpacity() const override { const_cast<BaseTerminalController&>(*this).toggleBackgroundOpacity(); }
  virtual void syncAppearance() {}
  // Gives the panes the application's light or dark look when it is not the
  // one they were last given; the controller runs it on every change of the
  // look.
  void syncColorScheme();
  virtual CommandPaletteContext commandPaletteContext() const { return {}; }

  // The pane the focus goes to when `node` leaves the tree, asked while it is
  // still there: the one after it when it holds the first pane, else the one
  // before it; none in an empty tree.
  std::shared_ptr<SurfaceViewModel> nextFocusAfterClosing(const SurfaceTree::Node& node) const;
  // Divides the focused pane into `shape`, the focused surface top-left and
  // new default panes elsewhere, as one "Apply Layout" step.
  void applyLayoutPreset(const SplitLayoutShape& shape);
  // False for windows that keep a fixed layout, such as the quick terminal.
  virtual bool acceptsLayoutPresets() const { return true; }

  // The focus leaves the focused pane.
  void replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                          std::optional<std::string> undoAction);

  // Shows or hides the pane that floats above the window's content, made on
  // the first call.
  void toggleFloatingPane();
  // The palette and the quick switcher are never open together, and opening
  // either takes the keyboard from the focused pane. The palette keeps the
  // context it opened in until it opens again.
  void toggleQuickSwitcher();
  void toggleCommandPalette();

  // The window's menu actions by selector ("splitRight:"): most ask the
  // focused pane's core surface, and do nothing without one. False for a
  // selector that is none of them.
  bool performMenuAction(std::string_view selector);
  static bool answersMenuAction(std::string_view selector);
  // Whether a menu item of the window is enabled; it may tick or retitle
  // the item. The end of a search needs an open one; everything else is
  // enabled.
  virtual bool validateMenuItem(MenuItem& item);
  // Closes the whole window: every tab of its group, this one last.
  virtual void closeWindow();

  // Every pane of every live controller's tree: the standard windows' in
  // window order, then the others' (the quick terminal's).
  static PaneList allPanes();
  // Gives the pane add-ons every pane, `tree` standing for this
  // controller's, so that only panes that left every window lose theirs.
  void syncPaneAddOns(const SurfaceTree& tree) const;

  // The window's title and tab follow the focused pane.
  // Tells the rest of the application that the focus moved, unless it
  // stayed on the same pane.
  void noteFocusedSurfaceChanged(const std::shared_ptr<SurfaceViewModel>& previous,
                                 const std::shared_ptr<SurfaceViewModel>& next);
  // `title` behind the tab's agent mark and, when "bell-features" has the
  // title bit, the bell's.
  std::string composeTitle(std::string title, bool bell, AgentActivityState agent) const;
  AgentActivityState agentState() const;
  // Applies the title at most ten times a second while the window shows,
  // once a second while hidden; a deferred apply takes the newest title.
  void scheduleTitleApply();
  bool isTitleVisible() const;
  void updateWindowTitle();
  // The tab's own title. Edited in place in the tab strip of the first
  // window of the group that shows one (else of its own window), falling
  // back to the prompt when editing cannot start there.
  void changeTabTitle();
  // Asks for the tab's title in a prompt that starts with the override, or
  // with the window's title: OK stores the text (empty: none) and shows the
  // title anew, Cancel changes nothing. False without a window.
  bool promptTabTitle() const override;
  bool setTabTitleOverride(std::optional<std::string> title) const override;

  // Names the tab from the end of its focused pane's scrollback, scrubbed
  // of secrets, with the installed naming service; the answer, cleaned,
  // becomes the title override. One naming at a time per controller; the
  // request runs on, and its answer is handled, even when the window closes
  // meanwhile.
  void renameTabWithAI();
  // A non-empty title becomes the override; an empty one changes nothing.
  void applyGeneratedTitle(const std::string& title);
  // "Couldn't rename tab: " and the error's description, on the window.
  void presentRenameFailure(const AppError& error);
  // An "AI Tab Naming" sheet with `text` on `window`; logged without one.
  static void presentTabNamingAlert(const std::string& text, const TerminalWindowView* window);

  // `url`: the focused pane's folder as a file URL.
  void pwdDidChange(std::optional<std::string> url) override;
  // The tab's tooltip: its project's name and the focused pane's folder.
  void updateTabToolTip();

  // With "window-step-resize", the window resizes by whole cells of `size`.
  void cellSizeDidChange(Size size) override;
  // Runs a core binding action on the pane while it has its surface.
  void performBindingAction(std::string action, std::shared_ptr<SurfaceViewModel> surface) override;
  void performSplitOperation(const TerminalSplitOperation& operation) override;
  // The user's answer to the clipboard question: a confirmed write goes to
  // the clipboard it names, a read or paste completes with the text, or
  // with none when cancelled.
  void confirmationAnswered(ClipboardConfirmationAnswer answer, const ClipboardRequest& request) override;
  // A divider dragged: `node`, a split of the tree, takes `ratio` as it is.
  void splitDidResize(const SurfaceTree::NodePtr& node, double ratio);
  // `payload` dropped on `zone` of `destination`, a pane of this tree:
  // moved within the tree, or brought over from the window holding it.
  void splitDidDrop(const std::shared_ptr<SurfaceViewModel>& payload,
                    const std::shared_ptr<SurfaceViewModel>& destination, TerminalSplitDropZone zone);

  // The panes forwardFlagsChanged gives its event to.
  std::vector<std::shared_ptr<SurfaceViewModel>> flagsChangedReceivers() const;

  // The window's events.
  // Yes without a pane running a process; else one "Close Terminal?" sheet,
  // whose Close closes the window without asking again.
  bool shouldCloseWindow();
  bool windowShouldClose() override { return shouldCloseWindow(); }
  void windowWillClose() override;
  void windowDidBecomeKey() override;
  void windowDidResignKey() override;
  void windowDidMove() override;
  void windowDidResize() override;
  void windowDidChangeOcclusionState() override;
  // What the window's text fields undo with.
  UndoManager& windowWillReturnUndoManager() { return textUndoManager; }
  // Remembers the window's frame and its screen's, none off every screen.
  void saveFrame();

  // A tab behind another of its group; a window alone never is.
  bool isBackgroundTab() const;
  // A background tab gives its panes' spare scrollback memory back after
  // ten minutes hidden, unless it shows again or closes first.
  void scheduleScrollbackPrune();
  static constexpr std::chrono::seconds scrollbackPruneDelay{600};

  // What the panes read of their window.
  bool commandPaletteIsShowing() const override { return TerminalViewModel::commandPaletteIsShowing.get(); }
  bool focusFollowsMouse() const override { return derived_config_.focusFollowsMouse; }
  std::size_t tabCount() const override;
  bool splitTreeIsSplit() const override;
  bool hasFocusTarget(SplitFocusDirection direction) const override;
  std::optional<bool> floating() const override;
  void setFloating(bool on) const override;
  bool isVisible() const override { return window_ != nullptr && window_->isVisible(); }
  bool isFullScreen() const override { return window_ != nullptr && window_->isFullScreen(); }
  bool isMiniaturised() const override { return window_ != nullptr && window_->isMiniaturized(); }
  bool isSelectedInTabGroup() const override;
  bool isKeyWindow() const override { return window_ != nullptr && window_->isKey(); }
  bool isMainWindow() const override { return window_ != nullptr && window_->isMain(); }
  void makeKeyAndOrderFront() const override;
  std::shared_ptr<SurfaceViewModel> focusedSurface() const override { return focused_surface_; }

  // Some pane of the window has its bell set.
  Published<bool> bell{false};
  std::optional<SavedFrame> savedFrame;
  // How the window goes fullscreen; none until a style is chosen.
  std::shared_ptr<FullscreenStyle> fullscreenStyle;
  std::optional<nimbrel_color_scheme_e> appliedColorScheme;
  bool isBackgroundOpaque = false;
  std::optional<std::string> titleOverride;
  // The close confirmation on the window while it is up.
  std::optional<SheetQuestion> alert;
  // The clipboard question on the window while it is up.
  std::shared_ptr<const ClipboardConfirmation> clipboardConfirmation;
  // The focused pane's composed title; this placeholder while none is known.
  std::string lastComputedTitle = "☁️";
  double titleApplyNotBefore = 0;
  double titleApplyLastInterval = 0;
  bool titleApplyScheduled = false;
  UndoManager textUndoManager;
  // The reclaim scheduled while the window is a hidden background tab.
  std::optional<TimerId> pendingScrollbackPrune;

 protected:
  // The interface's window, loaded: the controller becomes its delegate and
  // windowDidLoad runs.
  void setWindow(TerminalWindowView& window);
  // Gives the window a native style, unless it has one.
  virtual void windowDidLoad();
  // The name of the project the window belongs to, for its tab's tooltip.
  virtual std::optional<std::string> projectName() const { return std::nullopt; }
  // The tab a pane's events are logged under; none for a window without tabs.
  virtual std::optional<UUID> tabReference() const { return std::nullopt; }

  // Every observer the controller registers; they go with it.
  NotificationBag notifications;

 private:
  // What the controller keeps of a pane while the pane is in its tree.
  struct PaneHold;

  // Every controller alive whose window has not closed, in the order made.
  static std::vector<const BaseTerminalController*>& liveControllers();
  // allPanes, with `tree` in place of `standing`'s own.
  static PaneList allPanes(const BaseTerminalController* standing, const SurfaceTree& tree);

  // Follows the title, bell and agent state of `pane` into the title.
  void followTitleOf(const std::shared_ptr<SurfaceViewModel>& pane);
  // Whether some pane of the tree rings; a change reaches `bell` on a later
  // turn.
  void observeBellState();
  // Asks every pane's core surface to give back its spare memory, while the
  // window is still a background tab.
  void reclaimMemory();
  void cancelScrollbackPrune();
  // Stores the title `updateWindowTitle` shows, and schedules the apply.
  void titleComputed(std::string title);

  // Panes joining the tree read the window through this controller, those
  // leaving it through the stand-in again.
  void adoptPanes(const SurfaceTree& from, const SurfaceTree& to);
  // The core's events for panes of this tree (splits, close, present, the
  // command palette and maximize) and its configuration changes.
  void observeCoreEvents();
  void didNewSplit(const Notification& note);
  void didEqualizeSplits(const Notification& note);
  void didFocusSplit(const Notification& note);
  void didToggleSplitZoom(const Notification& note);
  void didResizeSplit(const Notification& note);
  void didChangeConfig(const Notification& note);
  void didToggleCommandPalette(const Notification& note);
  void didToggleMaximize(const Notification& note);
  void didCloseSurface(const Notification& note);
  void didPresentTerminal(const Notification& note);
  // A pane of a split dragged out of every window gets a window of its own.
  void surfaceDragEndedNoTarget(const Notification& note);
  // The focused pane's program asks for the clipboard, or pastes unsafe
  // text: the user is asked, one question at a time.
  void onConfirmClipboardRequest(const Notification& note);
  // The leaf of this tree holding the event's pane, or none.
  SurfaceTree::NodePtr eventNode(const Notification& note) const;
  // The space the panes of `node` occupy, as the window reports them.
  Size boundsSize(const SurfaceTree::Node& node) const;
  // Whether the core app has its handle.
  bool hasCore() const { return nimbrel_->app.get() != nullptr; }
  // Registers the step that puts `previous` back, redoing to `tree`.
  void registerTreeUndo(const SurfaceTree& previous, const SurfaceTree& tree,
                        const std::shared_ptr<SurfaceViewModel>& moveFocusTo,
                        const std::shared_ptr<SurfaceViewModel>& moveFocusFrom,
                        const std::optional<std::string>& undoAction);

  const std::shared_ptr<App> nimbrel_;
  DerivedConfig derived_config_;
  std::shared_ptr<SurfaceViewModel> focused_surface_;
  TerminalWindowView* window_ = nullptr;
  std::map<const SurfaceViewModel*, std::unique_ptr<PaneHold>> pane_holds_;
  // The application's look: a desktop that reports it only after the panes
  // started must still reach them.
  Connection appearance_;
  // The focused pane's title, bell and agent state, while followed.
  std::vector<Connection> focused_surface_cancellables_;
  // The tree's bell as last computed, delivered or on its way.
  bool tree_bell_ = false;
};

}  // namespace vorlix
