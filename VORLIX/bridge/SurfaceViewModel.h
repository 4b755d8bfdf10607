#pragma once

// One terminal pane without its widget: it makes the pane's core surface
// and owns it for its whole life, holds the state that the pane's overlays
// and controllers observe, turns keys into the core's key events, and keeps
// the frames the core shows for the canvas. Controllers, split trees and
// tools hold it as a shared_ptr; it lives with or without a widget. Main
// thread.

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AppError.h"
#include "base/CachedValue.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/Signal.h"
#include "base/Subscriptions.h"
#include "base/UUID.h"
#include "bridge/BridgeTypes.h"
#include "bridge/ChildExitedMessage.h"
#include "bridge/DerivedConfig.h"
#include "bridge/FocusHandOver.h"
#include "bridge/FrameQueue.h"
#include "bridge/KeyInput.h"
#include "bridge/PointerInput.h"
#include "bridge/PixelFrame.h"
#include "bridge/SurfaceActionHandlers.h"
#include "bridge/SnippetExpander.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/SurfaceGeometry.h"
#include "bridge/SurfaceStates.h"
#include "bridge/WindowContext.h"

namespace vorlix {

class App;
struct SurfaceRecord;

// The running search of a pane, shared by the search overlay and the view.
struct SearchState {
  explicit SearchState(std::optional<std::string> needle = std::nullopt) : needle(std::move(needle).value_or("")) {}

  Published<std::string> needle;
  // Zero-based; none while unknown.
  Published<std::optional<std::uint64_t>> selected;
  Published<std::optional<std::uint64_t>> total;
};

class SurfaceViewModel : public std::enable_shared_from_this<SurfaceViewModel> {
  struct Private {};

 public:
  // Makes the pane and its core surface for `app`, from `configuration` (a
  // default one when none) and with `id` (a new one when none). A surface
  // the core refuses leaves the model without one, `error` apiFailed.
  static std::shared_ptr<SurfaceViewModel> create(const App& app,
                                                  std::optional<SurfaceConfiguration> configuration = std::nullopt,
                                                  std::optional<UUID> id = std::nullopt);
  SurfaceViewModel(Private, const App& app, std::optional<UUID> id);
  SurfaceViewModel(const SurfaceViewModel&) = delete;
  SurfaceViewModel& operator=(const SurfaceViewModel&) = delete;
  ~SurfaceViewModel();

  // The model whose surface has this userdata; none once the model went.
  static SurfaceViewModel* fromUserdata(void* userdata);

  // The core surface, or null when it was refused.
  nimbrel_surface_t surface() const { return surfaceModel ? surfaceModel->surface() : nullptr; }

  // A key pressed or repeated, through the window system's keyboard, and
  // released. Modifier keys report their own presses and releases, which
  // are not sent while the input method composes. Without a surface
  // nothing is sent.
  void keyDown(const KeyInput& input, KeyboardInput& keyboard);
  void keyUp(const KeyInput& input);
  // A modifier key pressed or released while the pane's widget does not
  // have the keyboard: the core still hears of it. Other keys are ignored.
  void modifierChanged(const KeyInput& input, Input::Action action);

  // Where a key chord offered before the window system's shortcuts goes:
  // no binding of the core's leaves it to them; a binding the core takes
  // as it is goes to the menu item carrying the chord, when one does;
  // every other binding goes to the core as a key press.
  enum class KeyEquivalent : std::uint8_t { notBinding, menu, core };
  KeyEquivalent keyEquivalent(const KeyInput& input) const;

  // The input method's side. Marked text is what it is composing; the
  // core shows it as pre-edit at the cursor.
  bool hasMarkedText() const { return !markedText.empty(); }
  // Text typed: during a key press it is collected for the press to send,
  // otherwise it goes through the snippet expander to the core.
  void insertText(std::string text);
  // Text the input method commits outside a key press: as a key of its
  // own when it ends a composition, else as text typed.
  void commitText(std::string text);
  void setMarkedText(std::string text);
  void unmarkText();
  // Hands the marked text to the core's pre-edit; with nothing marked,
  // clears it when `clear`.
  void syncPreedit(bool clear);
  // Backspace or Delete while a selection lies in the line typed at the
  // prompt: the line is typed again without the selection. False, and
  // nothing sent, when the cursor is at no prompt or the line does not
  // hold the selection.
  bool deleteAtPrompt();

  // What the pane's widget learns of its focus, size, scale and display.
  // Focus came or went: the core is told, a password prompt's secure-entry
  // request follows, and a gain clears the bell and posts
  // "VORLIX.Surface.didFocus". The value the pane has already does nothing.
  void focusDidChange(bool focused);
  // The content's size in points: sent at once when a frame (1/60 s) passed
  // since the last sending, else from one block on the next turn, which
  // sends the newest size.
  void sizeDidChange(Size size);
  // Sends the content's size, or the frame's without one, now.
  void forwardSurfaceSize();
  // Pixels; the size the core then reports is published on the next turn.
  void setSurfaceSize(std::uint32_t width, std::uint32_t height);
  // The core surface's grid and pixels now; none without a surface.
  std::optional<SurfaceSize> coreSize() const;
  // Pixels per point of the widget's screen; the size is sent again.
  void updateContentScale(double scale);
  void setVisible(bool visible);
  // The screen the widget is on, with its refresh rate in Hz.
  void setDisplay(std::uint32_t displayId, std::uint32_t hz);

  // The pointer, in points from the pane's top left; without a surface
  // only the tracker follows it. A left press on a pane that is not its
  // window's focus focuses it: in the active window the click does only
  // that, it and its release reaching nobody; elsewhere it acts too.
  // While the window's command palette shows, clicks focus nothing and
  // focus does not follow the mouse.
  enum class FocusingClick : std::uint8_t { notFocusing, focusOnly, focusAndAct };
  FocusingClick leftMouseDownFocus(const WindowContext& context, bool firstResponder, bool windowActive);
  // Whether the pointer moving over the pane takes it the keyboard focus.
  bool focusFollowsMouse(const WindowContext& context, bool windowActive) const;
  // True when the core used the press or release.
  bool mouseButton(Input::MouseState state, Input::MouseButton button, Input::Mods mods);
  void mouseEntered(Point location, Input::Mods mods);
  // While a button is held the pointer has not left for the core.
  void mouseExited(bool buttonsHeld, Input::Mods mods);
  void mouseMoved(Point location, Input::Mods mods);
  // Precise deltas are pixels, the others wheel notches.
  void scrollWheel(double dx, double dy, bool precise, Input::Momentum momentum);
  // The core's pointer shape number and visibility.
  void setCursorShape(std::int32_t shape);
  void setCursorVisibility(bool visible);
  // Where the pointer's input goes; the surface's unless set before.
  std::unique_ptr<PointerInput> pointerInput;

  // What the core reports of the pane (its runtime actions). The title the
  // terminal set shows 75 ms after the last of a burst, and never while a
  // title of the user's is in force.
  void setTitleFromTerminal(std::string title);
  // The shown title; an untitled pane gets a placeholder 0.5 s after it was
  // made.
  void setTitle(std::string title);
  // Asks the user for a title of their own; an empty answer gives the
  // terminal's back.
  void promptTitle();
  // Every report, the same one again too, keeps the report 15 s more.
  void setProgressReport(std::optional<Action::ProgressReport> report);
  // A search follows its needle on the core surface, a one- or
  // two-character needle 300 ms late; ending it ends the core's search.
  void setSearchState(std::shared_ptr<SearchState> state);
  // Ends the search and gives the pane the keyboard focus back.
  void closeSearch();
  // The search's next and previous match: false without a surface, and
  // false and logged when the core refuses.
  bool navigateSearchNext();
  bool navigateSearchPrevious();
  // Hiding the inspector frees the core's inspector of the surface.
  void setInspectorVisible(bool visible);
  // The core reports a password prompt, or its end: the pane's
  // secure-entry request follows.
  void setPasswordInput(bool on);

  // Hooks for tests, which cannot read these back from the core: each
  // binding action the pane performed on its surface (the search's among
  // them), and each release of the surface's inspector.
  Signal<const std::string&> bindingActionPerformed;
  // A binding action on the pane's surface; nothing without one.
  void performBindingAction(const std::string& action);
  Signal<> inspectorFreed;

  // Desktop notifications of the pane (SurfaceNotifications.cpp): submits
  // one titled `title` with the pane's title as the body's first line, when
  // the application would present it. Delivered, its identifier joins
  // `notificationIdentifiers`; one delivered while the pane has the focus
  // is taken down again after 3 s. `requireFocus` false presents it over
  // the focused pane too.
  void postUserNotification(std::string title, std::string body, bool requireFocus);
  // Takes the pane's delivered notifications down.
  void removeDeliveredNotifications();

  // The core asks to close the pane: with a process alive, after the user
  // confirmed. Then `closeWindow` is emitted.
  void requestClose(bool processAlive);
  Signal<> closeWindow;

  // The frames the core shows, for the canvas of the process's renderer.
  FrameQueue frames;
  PixelFrame pixels;

  // Published state of the pane.
  const UUID id;
  Published<std::optional<std::string>> pwd;
  Published<Size> cellSize;
  Published<bool> healthy{true};
  Published<std::optional<Error>> error;
  Published<std::optional<std::string>> hoverUrl;
  // Set through setProgressReport.
  Published<std::optional<Action::ProgressReport>> progressReport;
  // The active key tables, the newest last.
  Published<std::vector<std::string>> keyTables;
  // Set through setSearchState.
  Published<std::shared_ptr<SearchState>> searchState;
  Published<std::optional<std::chrono::steady_clock::time_point>> focusInstant;
  Published<std::optional<SurfaceSize>> surfaceSize;
  Published<bool> readonly{false};
  Published<bool> highlighted{false};
  // Shows the pane's highlight for 0.4 s.
  void highlight();
  Published<std::optional<ChildExitedMessage>> childExitedMessage;

  SurfaceTitleState titleState;
  SurfaceKeySequenceState keySequenceState;
  SurfacePointerStyleState pointerStyleState;
  SurfaceMouseTracker mouseTracker;
  SurfaceCursorVisibilityState cursorVisibilityState;
  Published<DerivedConfig> derivedConfig;
  SurfaceBackgroundState backgroundState;
  // The bell rang since the pane last gained focus.
  Published<bool> bell{false};
  // The size the core asked for the pane's first window.
  std::optional<Size> initialSize;
  // The content's size in points when something other than the view gives it.
  std::optional<Size> contentSizeBacking;
  // When a size was last sent to the core, on the main queue's clock.
  std::optional<std::chrono::steady_clock::time_point> lastSurfaceSizeForwardTime;
  bool pendingDeferredSurfaceSizeFlush = false;
  // The core reports a password prompt; set through setPasswordInput.
  bool passwordInput = false;
  // Set through setInspectorVisible.
  Published<bool> inspectorVisible{false};
  // Follows the search's needle on the core surface while a search runs.
  Connection searchNeedleCancellable;
  std::shared_ptr<Surface> surfaceModel;
  std::optional<Action::Scrollbar> scrollbar;
  std::set<std::string> notificationIdentifiers;
  // The input method's marked text.
  std::string markedText;
  // Whether the pane has keyboard focus, as last told to the core.
  bool focused = true;
  int prevPressureStage = 0;
  // Present only while a key press is interpreted: the texts it typed.
  std::optional<std::vector<std::string>> keyTextAccumulator;
  bool suppressNextLeftMouseUp = false;
  TimerId titleChangeTimer;
  TimerId titleFallbackTimer;
  TimerId progressReportTimer;
  std::optional<std::string> titleFromTerminal;
  std::optional<std::string> claudeSessionId;
  std::optional<std::string> claudeSessionCwd;
  // A session to resume, prepared by restoration: two texts.
  std::optional<std::pair<std::string, std::string>> pendingClaudeResume;
  // The widget's frame in points and its pixels per point.
  Size frameSize;
  double contentScale = 1;
  // The pane's widget, while it has one.
  std::shared_ptr<FocusPort> focusPort;
  // The controller of the pane's window, set by it while it holds the
  // pane; the stand-in otherwise.
  const WindowContext* windowContext = &WindowContext::standIn();
  // Made with the pane; it sends expansions to the pane's core surface.
  std::unique_ptr<SnippetExpander> snippetExpander;

  // The pane's commands and context menu (SurfaceCommands.h): the
  // selection as the core reads it, none without one, and the actions
  // other parts add to the pane.
  std::optional<std::string> selectionText() const;
  SurfaceActionHandlers actionHandlers;

  // The pane's text for readers that ask often (screen readers among
  // them), each kept 0.5 s after it was read from the core: the whole
  // screen from the scrollback's oldest row, and the viewport with one line
  // per row, joined by line feeds. "" without a surface or when the core
  // cannot read it. Made with the pane.
  std::optional<CachedValue<std::string>> cachedScreenContents;
  std::optional<CachedValue<std::string>> cachedVisibleContents;
  // Emitted at each of their reads of the core, for tests.
  Signal<> contentsReadFromCore;

  // Window restoration (SurfaceRestoration.cpp): the pane's record, and a
  // new pane with a new surface made from one. The pane keeps the record's
  // identifier (a new one when it is no UUID), starts in its working
  // directory and shows its title, a user's title held against the
  // terminal's; a saved agent session gives `pendingClaudeResume` its plan.
  // Without an app that made its core app: TerminalRestoreError.
  SurfaceRecord restorableState() const;
  static Expected<std::shared_ptr<SurfaceViewModel>> restored(const App* app, const SurfaceRecord& record);

  // The pane as a drag carries it (SurfaceTransfer.cpp): the identifier's
  // 16 bytes under a MIME type of the application's own. Imported, they
  // give the live pane itself, found through the app's delegate; data of
  // another length, a pane that is gone or an app without delegate give
  // invalidData.
  static constexpr std::string_view transferMimeType = "application/x-vorlix-surface-id";
  enum class TransferError : std::uint8_t { invalidData };
  const UUID::Bytes& transferData() const { return id.bytes(); }
  static std::expected<std::shared_ptr<SurfaceViewModel>, TransferError> fromTransferData(
      const App& app, std::span<const std::uint8_t> data);

 private:
  void makeContentsCaches(MainQueue& queue);

  // The content's size, or the frame's, in pixels of the current scale.
  void sendContentSize();
  void makeSurface(const App& app, SurfaceConfiguration configuration);
  void modifierKey(const KeyInput& input, Input::Action action);
  // The key event of `input` whose text used up `consumedMods`.
  void sendKey(Input::Action action, const KeyInput& input, Input::Mods consumedMods, std::optional<std::string> text,
               bool composing);
  // What the press `input` produced, once the text-input step is done.
  void sendTyped(Input::Action action, const KeyInput& input, const TranslatedKey& translated, bool hadMarkedText);
  // A text the input method committed, as a key of its own.
  void sendCommitted(Input::Action action, const std::string& text);

  PointerInput* pointer();

  // The core's notices about this pane, taken from the notification
  // center, and the placeholder title's timer.
  void followCoreNotices();
  // Cancels the timers, which hold the model plainly.
  void stopNoticeTimers();
  // A user's title entered in the prompt: empty gives the terminal's back.
  void titleEntered(std::string entry);
  void searchNeedleChanged(const std::string& needle);
  void stopFollowingSearchNeedle();

  bool confirming_close_ = false;
  // The key press being interpreted deleted the selection from the prompt.
  bool deleted_at_prompt_ = false;
  Subscriptions notice_observers_;
  // A short needle waiting to be searched.
  TimerId pending_search_needle_;
};

}  // namespace vorlix
