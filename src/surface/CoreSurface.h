#pragma once

// A surface: one terminal shown in one view of the application, with what it
// needs to answer the application and the user. The renderer-state mutex
// guards the terminal; every operation below but selectionString expects
// its caller to hold it, except those that raise runtime actions, which run
// on the main thread without it.

#include <EGL/egl.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/Allocator.h"
#include "config/Command.h"
#include "config/ConditionalState.h"
#include "config/Enumerations.h"
#include "crash/ThreadContext.h"
#include "font/DesiredSize.h"
#include "font/Metrics.h"
#include "font/SharedGridSet.h"
#include "input/Action.h"
#include "input/ActionParameters.h"
#include "input/KeyEvent.h"
#include "input/Mods.h"
#include "platform/LockWaiters.h"
#include "platform/OwnedMutex.h"
#include "platform/loop/Async.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/MonotonicTime.h"
#include "renderer/Message.h"
#include "renderer/RenderState.h"
#include "surface/ClipboardRequest.h"
#include "surface/ClipboardRequestSet.h"
#include "surface/DerivedConfig.h"
#include "surface/InputEffect.h"
#include "surface/KeyTableStack.h"
#include "surface/MouseReport.h"
#include "surface/MouseState.h"
#include "surface/QueuedWrites.h"
#include "surface/Runtime.h"
#include "surface/RuntimeAction.h"
#include "surface/ScrollSteps.h"
#include "surface/search/HighlightInbox.h"
#include "surface/search/SearchThread.h"
#include "terminal/Pin.h"
#include "terminal/Selection.h"
#include "terminal/Terminal.h"
#include "termio/AppMessage.h"
#include "termio/InspectorLink.h"
#include "termio/IoMailbox.h"
#include "termio/KeyEventRecord.h"
#include "termio/SurfaceMessage.h"
#include "termio/SurfaceSize.h"
#include "termio/WriteRequest.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::termio {
class IoThread;
}

namespace nimbrel::renderer {
class Thread;
}

namespace nimbrel::renderer::generic {
class PresentLayer;
}

namespace nimbrel::surface {

class EmbeddedApp;
struct SurfaceParts;

// How many pixels make a point, across and down, as the application last
// reported it for the surface.
struct ContentScale {
  float x = 1;
  float y = 1;
};

class CoreSurface {
 public:
  using CopyFormat = input::Binding::CopyFormat;

  // `io_wakeup` wakes the io thread after a message was queued for it.
  CoreSurface(Allocator& allocator, EmbeddedApp& app, terminal::Terminal terminal, RuntimeSurface runtime,
              DerivedConfig config, platform::Async io_wakeup) noexcept
      : allocator(allocator),
        app(app),
        terminal(std::move(terminal)),
        runtime(runtime),
        config(std::move(config)),
        io_mailbox(std::move(io_wakeup)) {}
  CoreSurface(const CoreSurface&) = delete;
  CoreSurface& operator=(const CoreSurface&) = delete;

  // -- Selection and clipboard (CoreSurfaceClipboard.cpp) --

  // The plain text of the active screen's selection in memory of
  // `allocator`; none without a selection. Takes the renderer-state mutex.
  // OutOfMemory.
  [[nodiscard]] Result<std::optional<AllocatedText>> selectionString(Allocator& allocator) noexcept;
  // Writes `selection` in `format` to each clipboard in order: plain as
  // text/plain, vt as text/plain, html as text/html with the colours, mixed
  // as text/plain and text/html without them. WriteFailed or OutOfMemory
  // while the contents are made, before any clipboard is written; a
  // clipboard that cannot be written is logged and passed over.
  [[nodiscard]] Result<void> copySelectionToClipboard(const terminal::Selection& selection,
                                                      std::span<const Clipboard> clipboards,
                                                      CopyFormat format) noexcept;
  // Makes `selection` the active screen's (none clears it) and, with
  // copy-on-select, copies a new selection to the clipboards it names. The
  // error of storing the selection or of the copy.
  [[nodiscard]] Result<void> setSelection(const std::optional<terminal::Selection>& selection) noexcept;

  // -- Selecting with the pointer and by bindings --

  // Selects from the click pin of `mouse` to `pin`, a cell of the active
  // screen, where the pointer is at `x` surface pixels: a cell counts once
  // the drag passed 60% of its width, and with alt held the selection is a
  // rectangle. A drag that covers no cell, or a cell width of 0, clears the
  // selection; nothing happens without a click pin on the active screen.
  // OutOfMemory, with the selection as before (CoreSurfaceDrag.cpp).
  [[nodiscard]] Result<void> dragSelection(const terminal::Pin& pin, double x) noexcept;
  // After a move of the selection's moving end: scrolls the viewport so that
  // the end is shown, at the top when it was above, at the bottom when it
  // was below; marks the selection changed and wakes the renderer. Nothing
  // without a selection. The wakeup's error (CoreSurfaceKeepInView.cpp).
  [[nodiscard]] Result<void> keepSelectionEndInView() noexcept;

  // -- Clicks on the command line at a prompt (CoreSurfacePromptClick.cpp) --

  // A left release at the pointer's position taken as a click on the command
  // line the shell is editing, when the shell announced it takes such clicks,
  // cursor-click-to-move is on, the primary screen shows, the cursor is at a
  // prompt and nothing is selected: the shell is sent a click report for the
  // cell, or the arrow keys that carry its cursor there, all of them in one
  // write. A click above the cursor's prompt is not one. Whether the release
  // was taken; while read-only it is, and nothing is written. With the
  // renderer-state mutex held, which a full io mailbox releases while it
  // waits.
  bool promptClick() noexcept;
  // The report of a left press at 1-based `column` and `row` that a shell
  // taking click events reads: ESC "[<0;" column ";" row "M", in `buffer`.
  // OutOfMemory when the buffer is too small.
  [[nodiscard]] static Result<std::string_view> encodePromptClick(std::span<char> buffer, std::uint16_t column,
                                                                  std::uint16_t row) noexcept;

  // -- Pasting and typed text (CoreSurfacePaste.cpp) --

  // Sends `text` to the child as a paste: framed when the child asked for
  // bracketed paste, control bytes made spaces and, unframed, line feeds made
  // carriage returns; the viewport goes to the bottom first. Unless
  // `allow_unsafe`, UnsafePaste, with nothing sent, for text that
  // clipboard-paste-protection holds back. Nothing is written while
  // read-only. OutOfMemory, after the pieces already sent. Main thread,
  // without the lock.
  [[nodiscard]] Result<void> completePaste(std::span<const std::uint8_t> text, bool allow_unsafe) noexcept;

  // -- The input method's pre-edit (CoreSurfacePreedit.cpp) --

  // Shows `utf8` at the cursor as the text being composed, or nothing when
  // it is empty; zero-width code points take no cell. The old pre-edit goes
  // first, and the selection with selection-clear-on-typing. InvalidUtf8,
  // with no pre-edit left, or the renderer wakeup's error. Takes the lock.
  [[nodiscard]] Result<void> preeditCallback(std::string_view utf8) noexcept;

  // -- Links (CoreSurfaceLinks.cpp) --

  struct LinkMatch {
    terminal::Selection selection;  // the match's cells
    LinkAction action;
  };
  // The configured link whose match on the pin's line covers the pin; with
  // `respect_mods`, links whose highlight needs other modifiers than `mods`
  // are passed over. OutOfMemory, or an error of the regular-expression
  // library other than no match and the search limits.
  [[nodiscard]] Result<std::optional<LinkMatch>> linkAtPin(const terminal::Pin& pin, input::Mods mods,
                                                           bool respect_mods) noexcept;

  // -- The link under the pointer, and opening URLs (CoreSurfaceLinks.cpp,
  // CoreSurfaceOpenUrl.cpp) --

  struct PointLink {
    enum class Kind : std::uint8_t { hyperlink, pattern };
    Kind kind;
    terminal::Selection selection;  // a hyperlink's is its one cell
  };
  // The link under the pointer at `x`, `y` surface pixels, for the current
  // mouse modifiers: with exactly super held, a hyperlink cell; otherwise the
  // configured link there (linkAtPin). While the child reports the mouse,
  // shift counts only when mouse-shift-capture lets the child capture it.
  // None, logged, when the point has no cell. The errors of linkAtPin.
  [[nodiscard]] Result<std::optional<PointLink>> linkAtPoint(float x, float y) noexcept;
  // The URI of a hyperlink cell of `page`; none when the page holds none for
  // it. Valid while the lock is held and the page unchanged.
  static std::optional<std::string_view> hyperlinkUri(const terminal::Page& page,
                                                      const terminal::Cell& cell) noexcept;
  // Offers `url` to the application; when it declines, starts the system
  // opener on it, which runs on and is waited for on a thread of its own.
  // What the opener could not open safely is logged and not opened. The
  // errors of starting the opener or its thread, or OutOfMemory. Main
  // thread, without the lock.
  [[nodiscard]] Result<void> openUrl(std::string_view url, OpenUrl::Kind kind) noexcept;

  // -- Writing content to files (CoreSurfaceContentFile.cpp) --

  enum class ContentLocation : std::uint8_t {
    screen,     // every row, scrollback included
    history,    // the scrollback only
    selection,  // the active screen's selection
  };
  // Writes the content at `location` as `file.emit` to a file in a fresh
  // temporary directory, then copies the file's path to the clipboard, types
  // it to the child or opens it, as `file.action` says. Success, leaving no
  // directory, when there is nothing to write (no selection, no scrollback,
  // or the alternate screen for history). On failure the directory is
  // removed: NameTooLong, the errors of the file system, of formatting and
  // of openUrl, or OutOfMemory. Main thread; takes the lock.
  [[nodiscard]] Result<void> writeContentFile(ContentLocation location, input::Binding::WriteFile file) noexcept;

  // -- What the surface tells the application (CoreSurfaceRuntime.cpp) --

  // Raises initial_size: the configured window-height rows and window-width
  // columns (at least 4 and 10) in points at the current cell size, content
  // scale and padding; nothing when either is not configured. Values too
  // large for 32 bits are held at the largest.
  void reportInitialSize() noexcept;
  // Empties the key-table stack and raises key_table deactivate_all; false,
  // raising nothing, when no table is active.
  bool deactivateAllKeyTables() noexcept;
  // Replaces the stored title with a copy of `title`; when the copy cannot
  // be had no title is stored.
  void storeTitle(std::string_view title) noexcept;
  // The title last raised with set_title; empty when there is none.
  std::string_view storedTitle() const noexcept { return title_ ? title_->view() : std::string_view(); }

  // -- Size (CoreSurfaceSize.cpp) --

  // Takes a new size in pixels: balances the padding when configured,
  // warns of a grid the padding leaves almost no room for, and sends the
  // size to the io thread, which resizes the terminal and the pty.
  void setScreenSize(std::uint32_t width, std::uint32_t height) noexcept;
  // The application's new size for the view, in pixels: setScreenSize. The
  // renderer hears of it once, from the io thread after its resize.
  void sizeCallback(std::uint32_t width, std::uint32_t height) noexcept;
  // The grid the size holds, or, when the page bound refuses that grid,
  // the one the terminal keeps; takes the renderer-state mutex then.
  GridSize grid() noexcept;
  // The application's new resolution: draws at `scale.points` with its dots
  // per inch, which become the content scale, and takes the new cell size.
  // InvalidValue for a resolution of 0, or an error of setFontSize; the
  // font, size and scale are then as before.
  [[nodiscard]] Result<void> contentScaleCallback(const font::DesiredSize& scale) noexcept;

  // After a new content scale: unless the padding is balanced, the
  // configured padding in pixels at `scale` (as the application gave it,
  // before it became dots per inch); then the current screen size taken
  // anew, so that grid and pty follow the new cell size.
  void rescalePadding(ContentScale scale) noexcept;
  // Points to whole pixels at `scale` pixels per point, in single precision.
  static std::uint32_t paddingPixels(float points, float scale) noexcept;

  // -- What the application reports of the view (CoreSurfaceSurroundings.cpp) --

  // The application's tap of child output, called on the thread that
  // processes the output with the renderer-state mutex held.
  struct OutputTap {
    void* context;
    nimbrel_output_tap_cb function;
  };
  // Installs `tap`, none removes it; stored under the renderer-state mutex,
  // so that once this returns a removed tap is never called again. False,
  // changing nothing, when called from inside this surface's own tap.
  bool setOutputTap(std::optional<OutputTap> tap) noexcept;
  // Keyboard focus came or went: the app's focused surface, the renderer,
  // releases of what was held on a loss, the pointer shown again, the
  // terminal's flag and a focus report for the child. The error of waking
  // the renderer, after which the pointer, flag and report are skipped.
  [[nodiscard]] Result<void> focusCallback(bool focused) noexcept;
  // The view became visible or hidden; the error of waking the renderer.
  [[nodiscard]] Result<void> occlusionCallback(bool visible) noexcept;
  // The display the view is on, for the renderer's frame clock.
  void displayCallback(std::uint32_t display_id) noexcept;
  // The light or dark appearance: stored in the conditional state, the
  // application asked to reload the configuration softly, and the child
  // told when it asked for such reports. Nothing when unchanged.
  void colorSchemeCallback(config::ConditionalTheme scheme) noexcept;

  // Whether the view has keyboard focus.
  bool focused = true;

  // -- Configuration and font size (CoreSurfaceConfig.cpp) --

  // Takes `config` (the caller's) as resolved under the surface's
  // conditional state: the surface's own settings, the font size unless the
  // user changed it, and new settings for the renderer and io threads, sent
  // through their mailboxes. A configuration whose links do not compile is
  // logged and changes nothing. A pending key sequence is dropped and key
  // tables are left. OutOfMemory, or an error of setFontSize; after an
  // OutOfMemory of the threads' settings the surface has its new settings
  // and the threads keep their old ones.
  [[nodiscard]] Result<void> updateConfig(const config::Config& config) noexcept;
  // Draws at `points` (held to 1 to 255) with the app's font settings.
  [[nodiscard]] Result<void> setFontSize(float points) noexcept;

  // -- Key sequences (CoreSurfaceKeySequence.cpp) --

  enum class SequenceEnd : std::uint8_t { flush, drop };
  enum class SequenceStorage : std::uint8_t { keep, free };
  // Tells the application the sequence ended (also when none was pending)
  // and forgets it; its held keys are written in order (flush, nothing
  // while read-only) or freed (drop).
  void endKeySequence(SequenceEnd end, SequenceStorage storage) noexcept;

  // -- Key encoding (CoreSurfaceEncodeKey.cpp) --

  // The most bytes a key's request holds inline.
  static constexpr std::size_t inline_key_bytes = 38;
  // The bytes `event` sends to the child, as a request holding up to 38 of
  // them inline and more in an allocation of exactly their length; none when
  // the key sends nothing. Takes the renderer-state mutex to read the
  // terminal's keyboard modes. `option_as_alt` is the macos-option-as-alt
  // setting when it is set; without it option counts as alt under the
  // U.S. layouts. With `inspector_bytes`, a copy of the bytes is put there
  // too; a copy that fails is logged and the request returned all the same.
  // OutOfMemory.
  [[nodiscard]] Result<std::optional<termio::WriteRequest>> encodeKey(
      const input::KeyEvent& event, std::optional<config::MacosOptionAsAlt> option_as_alt,
      std::optional<AllocatedText>* inspector_bytes = nullptr) noexcept;

  // -- Messages from the surface's threads (CoreSurfaceMessages.cpp) --

  // Acts on a message the app tick delivers; main thread only. Frees what
  // the message owns. OutOfMemory, or Unsupported when the monotonic clock
  // cannot be read.
  [[nodiscard]] Result<void> handleMessage(const termio::SurfaceMessage& message) noexcept;
  // Asks the runtime to read `clipboard` for `request`, a copy of which it
  // is handed, open in clipboard_requests until answered; false when a
  // program's request is denied by clipboard-read, or the runtime refused
  // (the copy is then freed). OutOfMemory (CoreSurfaceClipboardRequests.cpp).
  [[nodiscard]] Result<bool> startClipboardRequest(Clipboard clipboard, ClipboardRequest request) noexcept;
  // A program's write of base64 `data` to `clipboard`, under clipboard-write.
  // Data that is not whole padded groups is logged and dropped. OutOfMemory.
  [[nodiscard]] Result<void> clipboardWrite(std::string_view data, Clipboard clipboard) noexcept;
  // Puts `contents`, one item per format in order, on `clipboard`; with
  // `confirm` the application asks the user first. OutOfMemory, with the
  // clipboard untouched (CoreSurfaceClipboard.cpp).
  [[nodiscard]] Result<void> setClipboardStrings(Clipboard clipboard, std::span<const ClipboardContent> contents,
                                                 bool confirm) noexcept;
  // Whether closing the surface needs the user's confirmation: when
  // read-only; not once the child exited; else as confirm-close-surface
  // says, its true meaning unless the cursor is at a prompt of the primary
  // screen.
  bool needsConfirmQuit() noexcept;
  // Whether the cursor is at a prompt or its input on the primary screen:
  // its row carries a prompt mark or the cursor is inside one; under the
  // renderer-state lock.
  bool cursorAtPrompt() noexcept;
  // Asks the application to close the surface, with confirmation as
  // needsConfirmQuit says.
  void close() noexcept;

  // -- The search thread and the teardown (CoreSurfaceSearch.cpp, CoreSurfaceDeinit.cpp) --

  // Starts the search thread and sends it `needle`. The errors of the
  // thread's state; SystemResources or Unexpected when the thread cannot be
  // made. A search thread already running is stopped first.
  [[nodiscard]] Result<void> startSearchThread(std::string_view needle) noexcept;
  // Stops, joins and frees the search thread; nothing when none runs.
  void stopSearchThread() noexcept;
  // Asks the application to show its search interface with `needle`, which
  // has a NUL after it; whether it did.
  static bool startSearchAction(EmbeddedApp& app, RuntimeAction::Target target, std::string_view needle) noexcept;
  // Asks the application to hide its search interface; whether it did.
  static bool endSearchAction(EmbeddedApp& app, RuntimeAction::Target target) noexcept;
  // Shows the active area again and has the renderer redraw; a failed
  // wakeup is logged. With the renderer-state mutex held.
  void scrollToActive() noexcept;
  // Stops and joins the surface's threads, search, renderer and io in this
  // order, before anything they use goes; main thread only, once the app
  // delivers no more messages for the surface.
  void deinit() noexcept;

  // The search thread while one runs, and its state.
  struct SearchThreadRun {
    search::SearchThread* state;
    pthread_t thread;
  };
  std::optional<SearchThreadRun> search_thread;
  // The surface as the search thread's messages name it; set before it starts.
  termio::SurfaceRef search_target{};
  // Set while the search thread is being stopped: its pushes stop waiting.
  std::atomic<bool> search_stopping = false;
  // Where search highlights go; null while no renderer takes them.
  search::HighlightInbox* renderer_highlights = nullptr;
  // The renderer and io threads while they run; the teardown joins them,
  // and frees the renderer thread's record.
  renderer::Thread* renderer_thread = nullptr;
  termio::IoThread* io_thread = nullptr;
  // Set once the teardown began: pushes of the io and renderer threads that
  // wait for room give up.
  std::atomic<bool> stopping = false;

  Allocator& allocator;
  EmbeddedApp& app;
  terminal::Terminal terminal;
  RuntimeSurface runtime;
  // The outer lock of the surface's state: held by the io thread while it
  // changes the terminal, and by the renderer and the callers of the
  // operations above while they read or change it. The application's
  // clipboard callback runs with it held and must not call back into the
  // surface; a debug build stops such a call instead of deadlocking.
  platform::OwnedMutex renderer_state_mutex;
  // The renderer thread waiting for that lock, let in by the io-reader
  // between slices of a flood of output.
  platform::LockWaiters renderer_lock_waiters;
  DerivedConfig config;
  // In pixels, and the scale that makes them points.
  termio::SurfaceSize size;
  // A copy of `size` that a crash on any of the surface's threads reads.
  crash::SizeSource crash_size;
  ContentScale content_scale;
  termio::IoMailbox io_mailbox;
  bool readonly = false;  // nothing is written to the child
  // The view is on the screen; a hidden one's renderer draws the whole
  // screen anew once shown, so changes meanwhile need not wake it.
  bool view_shown = true;
  bool child_exited = false;
  KeyTableStack key_tables;
  // The binding set the next key of a pending sequence is looked up in, and
  // the keys it holds back; none while no sequence is pending.
  const input::Binding::Set* pending_sequence = nullptr;
  QueuedWrites queued_writes{allocator};
  // The state the configuration's conditional values are resolved under.
  config::ConditionalState conditional_state;
  // The app's font grids, from which the surface draws at `font_size`
  // points; set before the font size is. `font_size_adjusted` is set while
  // the size is the user's rather than the configuration's.
  font::SharedGridSet* font_grid_set = nullptr;
  float font_size = 0;
  bool font_size_adjusted = false;
  font::SharedGridSet::Ref font_grid;
  font::Metrics font_metrics{};
  // The renderer thread's mailbox; null while no renderer runs, and what
  // would go to it is dropped.
  renderer::Mailbox* renderer_mailbox = nullptr;
  // The pointer, for selecting; after the terminal, which it refers to.
  MouseState mouse{terminal};
  // Wakes the renderer thread; none while no renderer runs.
  std::optional<platform::Async> renderer_wakeup;
  // Read for bells, notifications and command timing; tests set their own.
  platform::Clock clock = platform::monotonicClock;
  bool progress_report_active = false;  // the last report forwarded was not a removal
  bool selection_scroll_active = false;
  std::optional<platform::MonotonicTime> command_started_at;
  std::optional<platform::MonotonicTime> last_bell_at;  // of the last bell forwarded

  // -- Binding actions (CoreSurfaceBindingAction.cpp) --

  // Carries out `action` on this surface, or raises it to the application
  // when it concerns the whole app; main thread, without the lock. Whether
  // it had an effect. OutOfMemory, NoSpaceLeft for a csi or esc sequence
  // longer than 128 bytes, or the error of what the action calls.
  [[nodiscard]] Result<bool> performBindingAction(const input::Binding::Action& action) noexcept;
  // Set while the pointer is over a link.
  bool mouse_over_link = false;
  // Whether mouse events may be reported to the child at all.
  bool mouse_reporting = config.mouse_reporting;

  // -- Mouse reports (CoreSurfaceMouseReport.cpp) --

  // Reports `action` of `button` (none: motion with no button held) at
  // `position`, in surface pixels, to the child as its mouse modes ask.
  // Nothing for events the modes leave out, outside the surface unless a
  // button is held in the button and any modes, for motion within the cell
  // last reported (but in sgr_pixels), or in read-only mode; the cell of an
  // event that passed those gates is remembered whether or not it is sent.
  // The event's button state must be in `mouse.button_states` already.
  // Main thread, with the lock held; a failure is logged.
  void sendMouseReport(std::optional<input::MouseButton> button, MouseReportAction action, input::Mods mods,
                       terminal::Coordinate::Surface position) noexcept;
  // The report sendMouseReport would send, the gates passed and the cell
  // remembered; none when no report is due or it cannot be encoded (logged).
  [[nodiscard]] std::optional<MouseReport> mouseReport(std::optional<input::MouseButton> button,
                                                       MouseReportAction action, input::Mods mods,
                                                       terminal::Coordinate::Surface position) noexcept;

  // -- Scrolling and force touch (CoreSurfaceScroll.cpp, CoreSurfacePressure.cpp) --

  // A scroll from the application, turned into rows and columns with what
  // earlier scrolls left over (mouse-scroll-multiplier). On the alternate
  // screen of a program that asked for alternate scroll and takes no mouse
  // events, the rows become up or down arrows; while mouse events are
  // reported, wheel reports (columns too); otherwise the viewport moves by
  // the rows. The arrows or reports of one call go in one write, none while
  // read-only; arrows and reports clear the selection. Shows a hidden
  // pointer. Main thread, without the lock. The error of clearing the
  // selection, with nothing written; OutOfMemory for the write; the
  // renderer wakeup's error after the viewport moved.
  [[nodiscard]] Result<void> scrollCallback(const ScrollDelta& delta) noexcept;
  // A new force-touch stage: a deep press while the left button is held
  // selects the word under the click pin. A stage already current does
  // nothing. Main thread, without the lock. OutOfMemory for the selection,
  // or the renderer wakeup's error.
  [[nodiscard]] Result<void> mousePressureCallback(input::MousePressure stage) noexcept;

  // -- Key events (CoreSurfaceKeyCallback.cpp, CoreSurfaceKeyPointer.cpp) --

  // A key from the application: runs the binding it triggers, or has the
  // child receive it, and updates the pointer for it. Main thread, without
  // the lock. OutOfMemory, or the error of popping a once key table, of
  // encoding, of holding a sequence's key, of clearing the selection or of
  // waking the renderer.
  [[nodiscard]] Result<InputEffect> keyCallback(const input::KeyEvent& event) noexcept;
  // The modifiers the application has the platform translate a key with:
  // without alt where alt acts as alt, so that the key types its plain
  // character (CoreSurfaceKeyIsBinding.cpp).
  [[nodiscard]] input::Mods keyTranslationMods(input::Mods mods) const noexcept;
  // The flags of the binding `event` would trigger after key-remap, nothing
  // performed: in the pending sequence alone, else in the key tables from
  // the newest, then in the root set. None for a release or no binding; a
  // sequence's leader has `consumed` alone.
  [[nodiscard]] std::optional<input::Binding::Flags> keyBindingFlags(const input::KeyEvent& event) const noexcept;
  // The modifiers held changed: the renderer draws the links they show.
  void modsChanged(input::Mods mods) noexcept;
  // Looks for a link at `position`, whose viewport cell is `cell`, and tells
  // the application the pointer is over it, or left the one it was over.
  // Takes the lock for the lookup only. The errors of the lookup.
  // While the left button is held, the pointer counts as over no link
  // anywhere but on the cell it went down on.
  [[nodiscard]] Result<void> mouseRefreshLinks(terminal::Coordinate::Surface position,
                                               renderer::MouseState::Cell cell, bool was_over_link) noexcept;
  // The pointer left the link it was over: the program's pointer shape
  // again, an empty link for the application, and the renderer woken,
  // whose error is returned. Takes the lock to read the shape.
  [[nodiscard]] Result<void> leaveLink() noexcept;
  // Whether the left button is held with the click pin on another cell than `cell`; with the lock held.
  bool draggingOff(renderer::MouseState::Cell cell) noexcept;

  // -- The pointer's motion (CoreSurfacePointerMove.cpp, CoreSurfaceDrag.cpp) --

  // The pointer moved to `position`, in surface pixels; a negative one has
  // left the surface. With `mods`, they are the mouse modifiers from now
  // on. Keeps the link under the pointer current and shows the pointer to
  // an open inspector; a child that reports the mouse hears of the motion,
  // unless shift held for the user drags a selection; while the left button
  // drags after a click, the selection follows by cell, word or line, and
  // scrolls while the pointer is at or past the top or bottom edge. Main
  // thread, without the lock. The errors of waking the renderer and of the
  // link lookup, or OutOfMemory.
  [[nodiscard]] Result<void> handlePointerMove(terminal::Coordinate::Surface position,
                                               std::optional<input::Mods> mods) noexcept;
  // Selects from the word nearest the click pin towards `pin` to the word
  // nearest `pin` towards the click pin, both whole; clears the selection
  // when either has none. With the lock held. OutOfMemory.
  [[nodiscard]] Result<void> extendWordDrag(const terminal::Pin& pin) noexcept;
  // Selects from the click pin's line to `pin`'s line, both whole, trimmed
  // of blanks and kept to the semantic content of their cells; a blank
  // line under the click pin counts untrimmed. Nothing changes when `pin`'s
  // line is blank. With the lock held. OutOfMemory.
  [[nodiscard]] Result<void> extendLineDrag(const terminal::Pin& pin) noexcept;
  // The viewport cell under `position`, held into the grid.
  renderer::MouseState::Cell cellAt(terminal::Coordinate::Surface position) const noexcept;
  // Wakes the renderer thread, when one runs.
  [[nodiscard]] Result<void> notifyRenderer() const noexcept;

  // -- Mouse buttons (CoreSurfaceMouseButton.cpp, CoreSurfaceLeftClick.cpp,
  // CoreSurfaceClickLink.cpp, CoreSurfaceRightClick.cpp) --

  // A press or release of `button` with `mods` held, at the pointer's
  // position, in this order: a shift-click on a selection after the repeat
  // interval drags it to the pointer; a left release copies the selection
  // as copy-on-select says, then opens the link under the pointer or moves
  // the shell's cursor at a prompt; a child that reports the mouse hears of
  // the event; else a left press selects by one, two or three clicks, the
  // middle button pastes and the right one runs right-click-action. Whether
  // the event was consumed, so that the application does nothing more with
  // it. Main thread, without the lock. OutOfMemory, or the error of setting,
  // clearing or copying the selection, of waking the renderer or of the
  // shift-click's drag.
  [[nodiscard]] Result<bool> handleMouseButton(input::MouseButtonState state, input::MouseButton button,
                                               input::Mods mods) noexcept;
  // The steps of a shift-click: whether it dragged the selection.
  [[nodiscard]] Result<bool> extendByShiftClick() noexcept;
  // A left press counted as the next of rapid clicks, and what it selects;
  // with the lock held. OutOfMemory, or the renderer wakeup's error.
  [[nodiscard]] Result<void> leftClick() noexcept;
  // Opens the link under the pointer after a left release; whether there
  // was one to open. Takes the lock for the lookup only. The errors of the
  // lookup, of the link's text and of openUrl.
  [[nodiscard]] Result<bool> openClickedLink() noexcept;
  // Runs right-click-action at the pointer; whether the press was consumed.
  // Takes the lock.
  [[nodiscard]] Result<bool> rightClick() noexcept;
  // Asks the runtime to read `clipboard` for a paste; without the lock.
  // OutOfMemory.
  [[nodiscard]] Result<void> requestPaste(Clipboard clipboard) noexcept;
  // Copies `selection` to the clipboards copy-on-select names; nothing when
  // it is false. With the lock held. The errors of copySelectionToClipboard
  // (CoreSurfaceClipboard.cpp).
  [[nodiscard]] Result<void> copyOnSelect(const terminal::Selection& selection) noexcept;
  // The cell under the pointer; none when it names none. With the lock held.
  std::optional<terminal::Pin> pointerPin() const noexcept;

  // The binding hash of the press a binding consumed last, whose releases
  // are consumed too.
  std::optional<std::uint64_t> last_trigger;
  // The key last held, without its text, for the releases focus loss makes up.
  std::optional<input::KeyEvent> pressed_key;
  // The surface's inspector while one is open.
  termio::InspectorLink* inspector = nullptr;
  // What the renderer reads each frame beside the terminal: the pointer's
  // cell and modifiers, the pre-edit; under the lock.
  renderer::State render_state{.mutex = renderer_state_mutex,
                               .terminal = terminal,
                               .preedit = {},
                               .mouse = {},
                               .lock_waiters = &renderer_lock_waiters};
  // The viewport cell the links were last looked up at.
  std::optional<renderer::MouseState::Cell> link_point;

  // -- The inspector's link (CoreSurfaceInspector.cpp) --

  // Links an inspector opened on the surface: the key handling and the
  // pointer reach it, and under the lock the io side's feed and the
  // renderer's overlays; then the renderer and io threads hear that it is
  // open. Main thread.
  void linkInspector(termio::InspectorLink& link, const renderer::InspectorHook& hook) noexcept;
  // The reverse: once it returns nothing reaches the inspector any more,
  // which may then be freed.
  void unlinkInspector() noexcept;

  // -- Start-up (CoreSurfaceInit.cpp) --

  struct SurfaceOptions {
    // Where frames are shown: the embedder's, kept until the surface is
    // freed, and its frames posted to the main queue run or dropped. Its
    // bounds give the surface its first size.
    renderer::generic::PresentLayer* layer = nullptr;
    // The application's own, handed back with every callback.
    void* userdata = nullptr;
    ContentScale content_scale;
    // The child's working directory; none leaves it to the configuration.
    std::optional<std::string_view> working_directory;
    // Run instead of the configured command.
    std::optional<config::Command> command;
    // What to draw and run with; none takes the app's.
    const config::Config* config = nullptr;
    // The handle callbacks name the surface by; none names it by itself.
    nimbrel_surface_t handle = nullptr;
    // The embedder's EGL display and a context of its share group, whose
    // objects the renderer's context shares; none chooses a device.
    struct ShareGroup {
      EGLDisplay display = EGL_NO_DISPLAY;
      EGLContext context = EGL_NO_CONTEXT;
    };
    std::optional<ShareGroup> share_group = std::nullopt;
  };
  // A surface on `app` drawing with `app`'s configuration, listed by the
  // app, its renderer and io threads running. Every failure undoes what was
  // made, in reverse order: NoMetalDevice, MetalFailed, OutOfMemory, the
  // errors of the font grid, the shaders, the child's set-up, and
  // SystemResources or Unexpected when a thread cannot start.
  [[nodiscard]] static Result<CoreSurface*> init(Allocator& allocator, EmbeddedApp& app,
                                                 const SurfaceOptions& options) noexcept;
  // Stops the threads (deinit), unlists the surface and frees it with all
  // that init made; main thread.
  static void destroy(CoreSurface* surface) noexcept;
  // Frees the renderer thread's record and what init made; the threads
  // must have been joined.
  ~CoreSurface();
  // What init made besides the fields above; null for surfaces made
  // otherwise.
  SurfaceParts* parts = nullptr;

  // -- Answers to clipboard requests (CoreSurfaceClipboardCompletion.cpp) --

  // The application's answer, NUL-terminated `text` (null reads as empty),
  // to the request at `state`: a paste goes to the child, unless it needs
  // the user's confirmation and `confirmed` is not set; a program's read
  // is answered with an OSC 52 reply, unless clipboard-read now denies it,
  // or asks and `confirmed` is not set; a program's write is put on its
  // clipboard, confirmed by the user unless `confirmed`. A confirmation is
  // asked through the application with the same state, which stays open
  // for the next answer; otherwise the request is finished, also when it
  // fails. A state the surface has not open is logged and ignored. Main
  // thread, without the lock. OutOfMemory.
  [[nodiscard]] Result<void> completeClipboardRequest(const char* text, const void* state, bool confirmed) noexcept;
  // With clipboard-read set to deny, logs that a program's read was refused
  // (CoreSurfaceClipboardRequests.cpp).
  bool clipboardReadDenied() const noexcept;
  // The requests handed to the application and not yet answered.
  ClipboardRequestSet clipboard_requests{allocator};

 private:
  // Message kinds with more to do than raise an action.
  [[nodiscard]] Result<platform::MonotonicTime> now() const noexcept;
  [[nodiscard]] Result<void> reportTitle() noexcept;
  [[nodiscard]] Result<void> notify(const termio::SurfaceMessage::DesktopNotification& notification) noexcept;
  [[nodiscard]] Result<void> changePwd(const termio::WriteRequest& request) noexcept;
  [[nodiscard]] Result<void> ringBell() noexcept;
  [[nodiscard]] Result<void> stopCommand(termio::MaybeValue<std::uint8_t> exit_code) noexcept;
  [[nodiscard]] Result<void> changePasswordInput(bool password_input) noexcept;
  [[nodiscard]] Result<void> selectionScrollTick(bool active) noexcept;
  // The child ended (CoreSurfaceChildExit.cpp).
  void childExited(termio::SurfaceMessage::ChildExited exit) noexcept;
  [[nodiscard]] Result<void> writeExitNotice() noexcept;
  [[nodiscard]] Result<void> writeFailureReport(std::uint64_t runtime_ms) noexcept;

  // Points the surface, the io side and the renderer at the inspector, none
  // for null, then tells the renderer and io threads (CoreSurfaceInspector.cpp).
  void setInspector(termio::InspectorLink* link, const renderer::InspectorHook* hook) noexcept;

  // setFontSize with the font settings of `config` (CoreSurfaceConfig.cpp).
  [[nodiscard]] Result<void> applyFontSize(const config::Config& config, float points) noexcept;
  // Builds and sends the renderer's and io thread's settings; OutOfMemory,
  // nothing sent.
  [[nodiscard]] Result<void> sendThreadConfigs(const config::Config& config) noexcept;
  // Queues `message` for the renderer thread, waiting for room; with no
  // renderer it is disposed of.
  void pushRenderer(const renderer::Message& message) noexcept;
  // Balances the size's padding from the configured one, when configured.
  void balanceConfiguredPadding() noexcept;
  // The configured padding in pixels at `scale`.
  termio::Padding configuredPadding(ContentScale scale) const noexcept;
  // Replaces the size's padding.
  void usePadding(const termio::Padding& padding) noexcept;
  // Releases the key last held and the modifiers it was held with, after
  // focus went.
  void releaseHeldKeys() noexcept;
  // Calls the application's tap; installed in the io side while one is set.
  static void callOutputTap(void* self, const std::uint8_t* bytes, std::size_t length) noexcept;
  std::optional<OutputTap> output_tap_;

  // Runs on the search thread (CoreSurfaceSearch.cpp).
  static void searchCallback(const search::SearchEvent& event, void* self) noexcept;
  [[nodiscard]] Result<void> forwardSearchEvent(const search::SearchEvent& event) noexcept;
  void postSearchMessage(const termio::SurfaceMessage& message, bool quitting) noexcept;
  [[nodiscard]] Result<void> pushHighlights(const search::MatchList* matches, bool selected) noexcept;

  std::optional<AllocatedText> title_;

  // The steps of keyCallback after the crash context and the inspector's
  // record (CoreSurfaceKeyCallback.cpp): the binding's effect, or none when
  // the key goes on to the child; then the rest.
  [[nodiscard]] Result<std::optional<InputEffect>> runKeyBinding(const input::KeyEvent& event,
                                                                 termio::KeyEventRecord* record) noexcept;
  [[nodiscard]] Result<InputEffect> sendKey(const input::KeyEvent& event, termio::KeyEventRecord* record) noexcept;
  // The binding `event` triggers outside a sequence: in the key tables from
  // the newest, then in the root set; whether it came from a once table on
  // top, which its use pops.
  struct TableBinding {
    const input::Binding::Set::Bindings::Entry* entry = nullptr;
    bool pops_table = false;
  };
  [[nodiscard]] TableBinding tableBinding(const input::KeyEvent& event) const noexcept;
  // The pointer's answer to a key (CoreSurfaceKeyPointer.cpp).
  [[nodiscard]] Result<void> keyPointerUpdate(const input::KeyEvent& event) noexcept;
};

}  // namespace nimbrel::surface
