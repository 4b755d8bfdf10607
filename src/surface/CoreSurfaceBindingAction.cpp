// Where a binding action takes effect: one case per action. Terminal state
// is read and changed under the renderer-state mutex; io requests are queued
// after it is released, since a full io mailbox makes the push wait.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include "base/Escapes.h"
#include "config/Config.h"
#include "config/Keybinds.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/AppAction.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"
#include "surface/SelectAll.h"
#include "surface/SelectionMove.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {

namespace {

using input::Binding::Action;
using input::Binding::ActionTag;
using termio::IoMessage;
using termio::MutexState;

// Upper bound for a font size reached through a binding. increasedSize and chosenSize cap their
// result with it, and the step of an increase or decrease is held to it as well.
constexpr float max_font_size = 255;

// The unlocked state tells termio::queueIo that the caller does not hold the renderer-state mutex.
// A caller that needs the terminal must therefore end its lock scope first, as writeCursorKey and
// clearScreen do with an inner block.
void queue(CoreSurface& surface, const IoMessage& message) noexcept {
  termio::queueIo({.readonly = surface.readonly, .renderer_state = surface.renderer_state_mutex,
                   .mailbox = surface.io_mailbox},
                  message, MutexState::unlocked);
}

// The scroll is carried out by whoever reads the io mailbox, not here. scrollToRow and
// scrollToSelection take the other route and move the screen's pages directly under the mutex.
void scrollViewport(CoreSurface& surface, termio::ViewportScroll scroll) noexcept {
  queue(surface, IoMessage{.scroll_viewport = {.request = scroll}});
}

// The renderer's wakeup; nothing to wake while no renderer runs.
Result<void> wakeRenderer(CoreSurface& surface) noexcept {
  if (!surface.renderer_wakeup) return {};
  return surface.renderer_wakeup->notify();
}

// Shows the active area again after something was typed.
void scrollToBottom(CoreSurface& surface) noexcept {
  // Takes the mutex itself, so it must not be called from a scope that already holds it.
  const std::lock_guard lock(surface.renderer_state_mutex);
  surface.scrollToActive();
}

// Sends `bytes` to the child, inline or as a copy, then scrolls to the
// bottom. OutOfMemory for the copy.
Result<bool> writeToChild(CoreSurface& surface, std::span<const std::uint8_t> bytes) noexcept {
  // A failed copy returns here, before anything is queued and before the view moves, so an error
  // leaves the scroll position as it was.
  queue(surface, TRY(IoMessage::writeReq(surface.allocator, bytes)));
  scrollToBottom(surface);
  return true;
}

// ESC, `introducer` and `text` in a fixed buffer; NoSpaceLeft beyond it.
Result<bool> writeEscape(CoreSurface& surface, std::string_view introducer, std::string_view text) noexcept {
  // The buffer lives on the stack and is gone when this returns, which is why the bytes go through
  // writeToChild, whose request keeps them inline or as a copy, and not as a write_stable message.
  std::array<std::uint8_t, 128> buffer;
  // The 1 is the ESC byte. With "[" as introducer 126 bytes remain for the text, with an empty one
  // 127. The csi text "0m" gives 1 + 1 + 2 = 4 bytes: 1B 5B 30 6D.
  const std::size_t length = 1 + introducer.size() + text.size();
  // Checked before the copies below, which have no bounds of their own. A sequence that is too
  // long is refused whole, never cut short.
  if (length > buffer.size()) return fail(Error::NoSpaceLeft);
  buffer[0] = 0x1B;
  std::memcpy(buffer.data() + 1, introducer.data(), introducer.size());
  std::memcpy(buffer.data() + 1 + introducer.size(), text.data(), text.size());
  return writeToChild(surface, std::span(buffer.data(), length));
}

// A view of the same memory, not a copy, so the result is valid no longer than the text behind it.
std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Decodes the text's escapes into a buffer of its length; a text that does
// not decode is logged and sends nothing.
Result<bool> writeText(CoreSurface& surface, std::string_view text) noexcept {
  // An empty text needs no buffer and no decoding, but it still goes through writeToChild and so
  // brings the view back to the bottom.
  if (text.empty()) return writeToChild(surface, {});
  const std::span<char> buffer = TRY(surface.allocator.allocArray<char>(text.size()));
  // The result is kept in a variable and not passed through TRY, so that a failed write still
  // reaches freeArray below. It starts as true, which means that a text that does not decode
  // counts as performed.
  Result<bool> written = true;
  if (const Result<std::string_view> decoded = config::escapes::decodeInto(buffer, text)) {
    written = writeToChild(surface, bytesOf(*decoded));
  } else {
    log(Level::warning, "surface", "error parsing text binding text={} err={}", text, decoded.error());
  }
  // Safe to release at this point because writeToChild has already put the bytes into the request,
  // inline or copied; `decoded` points into this buffer and must not be used afterwards.
  surface.allocator.freeArray(buffer);
  return written;
}

// Sends the text for the terminal's cursor key mode, as the action's own
// bytes, which outlive the request.
bool writeCursorKey(CoreSurface& surface, const input::Binding::CursorKey& key) noexcept {
  // Carries the mode out of the lock scope, so that the write can be queued after the mutex is
  // released.
  bool application = false;
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    surface.terminal.screen().scroll(terminal::scroll::Active{});
    // A failed wakeup is logged and not returned: the view may be redrawn late, but the key must
    // still reach the child.
    if (const Result<void> woken = wakeRenderer(surface); !woken) {
      log(Level::warning, "surface", "error scrolling to bottom err={}", woken.error());
    }
    // The mode is terminal state that other threads may change, hence the read inside the lock. It
    // picks between the two byte strings the action holds for the key.
    application = surface.terminal.modes.get(terminal::Mode::cursor_keys);
  }
  const std::string_view text = application ? key.application : key.normal;
  // write_stable passes a bare pointer and length with no copy. That holds for bytes owned by the
  // action, but would dangle for a local buffer such as the one in writeEscape.
  queue(surface, IoMessage{.write_stable = {.data = bytesOf(text).data(), .len = text.size()}});
  return true;
}

// Copying, clearing and waking happen under one lock, so the selection that is cleared is the one
// that was copied. Returns false when nothing is selected.
Result<bool> copyToClipboard(CoreSurface& surface, input::Binding::CopyFormat format) noexcept {
  const std::lock_guard lock(surface.renderer_state_mutex);
  const std::optional<terminal::Selection>& selection = surface.terminal.screen().selection();
  if (!selection) return false;
  static constexpr std::array clipboards{Clipboard::standard};
  // An error leaves the function here, so a selection that could not be copied is not cleared and
  // the user can try again.
  TRY(surface.copySelectionToClipboard(*selection, clipboards, format));
  if (surface.config.selection_clear_on_copy) {
    // `selection` may refer to the screen's own value, so nothing should be read through it after
    // this call. The copy has already succeeded, so trouble with clearing or redrawing is logged
    // and the action still reports true.
    if (const Result<void> cleared = surface.setSelection(std::nullopt); !cleared) {
      log(Level::warning, "surface", "failed to clear selection after copy err={}", cleared.error());
    } else if (const Result<void> woken = wakeRenderer(surface); !woken) {
      log(Level::warning, "surface", "failed to queue render after clear selection err={}", woken.error());
    }
  }
  return true;
}

// The text of the link under the pointer, NUL-terminated; none, logged
// where it is worth telling, when there is no text to copy.
Result<std::optional<AllocatedText>> linkText(CoreSurface& surface) noexcept {
  // Expects the caller to hold the renderer-state mutex, as copyUrlToClipboard does, because the
  // lookup and both branches below read pages of the terminal.
  const terminal::Coordinate::Surface point = surface.mouse.position;
  const std::optional<CoreSurface::PointLink> link =
      TRY(surface.linkAtPoint(static_cast<float>(point.x), static_cast<float>(point.y)));
  if (!link) return std::nullopt;
  // The start of the link's selection gives the cell to ask for the URI: the pin names the page
  // node, the row y in that page and the column x.
  const terminal::Pin pin = link->selection.start();
  switch (link->kind) {
    // An explicit hyperlink keeps its target apart from the visible text, so the URI is taken from
    // the cell's data. A link showing "docs" copies its target, not the word.
    case CoreSurface::PointLink::Kind::hyperlink: {
      const terminal::Page& page = pin.node->page;
      const std::optional<std::string_view> uri =
          CoreSurface::hyperlinkUri(page, page.getCells(page.getRow(pin.y))[pin.x]);
      if (!uri) {
        log(Level::warning, "surface", "failed to get URI for OSC8 hyperlink");
        return std::nullopt;
      }
      return std::optional(TRY(AllocatedText::copy(surface.allocator, *uri)));
    }
    // A link found by pattern has no target beyond its text, so the selected text itself is the
    // result, with trailing spaces trimmed if the configuration asks for it.
    case CoreSurface::PointLink::Kind::pattern: {
      Result<AllocatedText> text = surface.terminal.screen().selectionString(
          surface.allocator, {.selection = link->selection, .trim = surface.config.clipboard_trim_trailing_spaces});
      if (!text) {
        error_log::urlReadFailed(text.error());
        return std::nullopt;
      }
      return std::optional(std::move(*text));
    }
  }
  return std::nullopt;
}

Result<bool> copyUrlToClipboard(CoreSurface& surface) noexcept {
  // Answers from the flag before taking the mutex, so that the binding costs little when no link
  // is under the pointer.
  if (!surface.mouse_over_link) return false;
  const std::lock_guard lock(surface.renderer_state_mutex);
  const std::optional<AllocatedText> text = TRY(linkText(surface));
  if (!text) return false;
  // The entry borrows the text's characters, so `text` has to stay alive until setClipboardStrings
  // has returned. A failure there is logged and becomes false, while a failure inside linkText is
  // returned as an error.
  const std::array contents{ClipboardContent{.mime = "text/plain", .data = text->c_str()}};
  if (const Result<void> written = surface.setClipboardStrings(Clipboard::standard, contents, false); !written) {
    error_log::copyUrlFailed(written.error());
    return false;
  }
  return true;
}

// A size change by the user, kept over configuration reloads: `size` of
// the current size and `points`. Points that are no number change nothing.
Result<bool> changeFontSize(CoreSurface& surface, float points, float (*size)(float current, float points)) noexcept {
  // This guard has to come before the size functions: std::clamp hands a NaN straight through, and
  // it would end up as the font size. Infinite values are ignored here too.
  if (!std::isfinite(points)) return true;
  TRY(surface.setFontSize(size(surface.font_size, points)));
  // Set only once the new size has been accepted. reset_font_size clears the same flag after it
  // has restored the configured size.
  surface.font_size_adjusted = true;
  return true;
}

// The step is held to 0 or more, so negative points cannot shrink the font. From 250 with 10
// points the sum 260 is cut to 255.
float increasedSize(float current, float points) noexcept {
  return std::min(current + std::clamp(points, 0.0f, max_font_size), max_font_size);
}
// Mirror of increasedSize with a floor of 1: from 12 with 20 points the difference is -8 and the
// result is 1. Negative points count as 0 and leave the size alone.
float decreasedSize(float current, float points) noexcept {
  return std::max(current - std::clamp(points, 0.0f, max_font_size), 1.0f);
}
// Takes the current size only to match the function pointer of changeFontSize. 0 points become 1,
// and 300 become 255.
float chosenSize(float, float points) noexcept { return std::clamp(points, 1.0f, max_font_size); }

// Four cases come from whether a search thread exists and whether the needle is empty. Without a
// thread, an empty needle does nothing and returns false, and any other starts the thread. With a
// thread, an empty needle stops it, and any other is sent to it as a new needle.
Result<bool> runSearch(CoreSurface& surface, std::string_view needle) noexcept {
  if (!surface.search_thread) {
    if (needle.empty()) return false;
    TRY(surface.startSearchThread(needle));
    return true;
  }
  if (needle.empty()) {
    surface.stopSearchThread();
    return true;
  }
  const search::SearchMessage message = TRY(search::SearchThread::needleMessage(surface.allocator, needle));
  (void)surface.search_thread->state->push(message);
  return true;
}

// The move is only posted to the search thread; which match becomes selected is decided there.
// Without a thread there is nothing to move through, and the result is false.
bool navigateSearch(CoreSurface& surface, input::Binding::Navigate direction) noexcept {
  if (!surface.search_thread) return false;
  const search::SelectDirection select = direction == input::Binding::Navigate::next
                                             ? search::SelectDirection::next
                                             : search::SelectDirection::previous;
  (void)surface.search_thread->state->push(search::SearchMessage::selectMatch(select));
  return true;
}

Result<bool> searchSelection(CoreSurface& surface) noexcept {
  const std::optional<AllocatedText> text = TRY(surface.selectionString(surface.allocator));
  if (!text) return false;
  // Goes the same way as the start_search action, with the selected text in place of the empty
  // string, and does not start the thread through runSearch. `text` owns the characters and must
  // last until the call returns.
  return CoreSurface::startSearchAction(surface.app, {&surface}, text->view());
}

bool endSearch(CoreSurface& surface) noexcept {
  // Read before the stop, since the answer is whether a search was running. The end action is sent
  // in either case, because a search begun by start_search may have no thread yet.
  const bool running = surface.search_thread.has_value();
  surface.stopSearchThread();
  CoreSurface::endSearchAction(surface.app, {&surface});
  return running;
}

// The grid rows the surface's current size holds.
std::int64_t pageRows(const CoreSurface& surface) noexcept { return gridSize(surface.size).rows; }

// Rows × fraction toward zero; none for a fraction that is no number or
// rows beyond what a scroll can count.
std::int64_t fractionalRows(const CoreSurface& surface, float fraction) noexcept {
  // Truncation makes both directions alike: with 25 rows, 0.5 gives 12 and -0.5 gives -12. A small
  // fraction can come to 0 rows, such as 0.01 of 24.
  const double rows = std::trunc(double(pageRows(surface)) * double(fraction));
  // Has to stand before the clamp and the cast: converting a NaN to an integer is undefined, and
  // an infinite value would otherwise turn into the largest scroll.
  if (!std::isfinite(rows)) return 0;
  constexpr double limit = double(std::numeric_limits<std::int32_t>::max());
  return std::int64_t(std::clamp(rows, -limit, limit));
}

Result<bool> scrollToRow(CoreSurface& surface, std::uint64_t row) noexcept {
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    terminal::Screen& screen = surface.terminal.screen();
    // Changes the pages directly, so the screen must be marked dirty by hand for the renderer to
    // notice the move.
    screen.pages.scroll(terminal::scroll::Row{row});
    screen.dirty = true;
  }
  // Woken after the block has released the mutex, so that the renderer does not wake only to wait
  // for it.
  TRY(wakeRenderer(surface));
  return true;
}

Result<bool> scrollToSelection(CoreSurface& surface) noexcept {
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    terminal::Screen& screen = surface.terminal.screen();
    // Returning from inside the block releases the lock and skips the wakeup, as nothing has
    // changed.
    if (!screen.selection()) return false;
    // Uses the top left corner, not the start: a selection dragged upward starts at its lower end,
    // and the view would otherwise land there.
    screen.pages.scroll(screen.selection()->topLeft(screen.pages.first));
    screen.dirty = true;
  }
  TRY(wakeRenderer(surface));
  return true;
}

bool clearScreen(CoreSurface& surface) noexcept {
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    // On the alternate screen the action declines with false and queues nothing. The key is read
    // under the lock, and the request goes out only after the block has ended.
    if (surface.terminal.screens.active_key == terminal::ScreenKey::alternate) return false;
  }
  queue(surface, IoMessage{.clear_screen = {.history = true}});
  return true;
}

Result<bool> selectAll(CoreSurface& surface) noexcept {
  const std::lock_guard lock(surface.renderer_state_mutex);
  const std::optional<terminal::Selection> bounds = selectAllBounds(surface.terminal.screen());
  // Having nothing to select still counts as performed. adjustSelection differs here and returns
  // false when there is no selection to move.
  if (!bounds) return true;
  TRY(surface.setSelection(bounds));
  TRY(wakeRenderer(surface));
  return true;
}

Result<bool> adjustSelection(CoreSurface& surface, SelectionMove move) noexcept {
  const std::lock_guard lock(surface.renderer_state_mutex);
  terminal::Screen& screen = surface.terminal.screen();
  if (!screen.selection()) return false;
  // The end is moved first and the view then follows it; in the other order the view would be
  // fitted to the old end.
  moveSelectionEnd(screen, move);
  TRY(surface.keepSelectionEndInView());
  return true;
}

bool toggleReadonly(CoreSurface& surface) noexcept {
  // Flipped before raising, so that the application is told the new state. `queue` hands this flag
  // on with each message, so it applies from the next request on.
  surface.readonly = !surface.readonly;
  raise<RuntimeActionTag::readonly>(surface, surface.readonly ? NIMBREL_READONLY_ON : NIMBREL_READONLY_OFF);
  return true;
}

// Returns false, and raises nothing, for an unknown name, for a table that is already on top, and
// for a full stack. The entry holds a pointer to the configuration's table, not a copy, so the
// table must outlive its place on the stack.
Result<bool> activateKeyTable(CoreSurface& surface, std::string_view name, bool once) noexcept {
  const input::Binding::Set* table = surface.app.config->keybind.getTable(name);
  if (table == nullptr) return false;
  const std::span<const KeyTableStack::Entry> active = surface.key_tables.entries();
  // Looks at the top entry alone. With a then b active, activating b again is refused, but
  // activating a pushes it a second time.
  if (!active.empty() && active.back().table == table) return false;
  if (!surface.key_tables.push({.table = table, .once = once})) {
    log(Level::info, "surface", "ignoring activate table, max depth reached: {}", name);
    return false;
  }
  raise<RuntimeActionTag::key_table>(surface, {.name = name, .kind = KeyTable::Kind::activate});
  return true;
}

bool deactivateKeyTable(CoreSurface& surface) noexcept {
  // An empty stack gives false and no event, so the application hears of a deactivation only when
  // a table was really removed.
  if (!surface.key_tables.pop()) return false;
  raise<RuntimeActionTag::key_table>(surface, {.name = {}, .kind = KeyTable::Kind::deactivate});
  return true;
}

// A title as the application reads it: a copy with a NUL after it.
Result<bool> raiseTitle(CoreSurface& surface, std::string_view title, bool tab) noexcept {
  // Owned by this function, so the title handed to the application is good only while the raise is
  // running.
  const AllocatedText copy = TRY(AllocatedText::copy(surface.allocator, title));
  return tab ? raise<RuntimeActionTag::set_tab_title>(surface, copy.view())
             : raise<RuntimeActionTag::set_title>(surface, copy.view());
}

nimbrel_action_split_direction_e splitDirection(const CoreSurface& surface,
                                               input::Binding::SplitDirection direction) noexcept {
  using input::Binding::SplitDirection;
  switch (direction) {
    case SplitDirection::right:
      return NIMBREL_SPLIT_RIGHT;
    case SplitDirection::down:
      return NIMBREL_SPLIT_DOWN;
    case SplitDirection::left:
      return NIMBREL_SPLIT_LEFT;
    case SplitDirection::up:
      return NIMBREL_SPLIT_UP;
    case SplitDirection::auto_:
      // Leaves the switch for the size rule below, which the four fixed directions never reach.
      break;
  }
  // Splits across the longer side: 1200 by 800 goes right, 800 by 1200 goes down. The comparison
  // is strict, so a square surface also goes down.
  return surface.size.screen_width > surface.size.screen_height ? NIMBREL_SPLIT_RIGHT : NIMBREL_SPLIT_DOWN;
}

// Tab numbers beyond what the application reads are its last tab.
GotoTab tabNumber(std::uint64_t tab) noexcept {
  // The minimum is taken in 64 bits, before narrowing, so a large number cannot wrap to a negative
  // one: 3 stays 3, and 5000000000 becomes 2147483647.
  return GotoTab(std::int32_t(std::min<std::uint64_t>(tab, std::numeric_limits<std::int32_t>::max())));
}

Result<bool> writeFile(CoreSurface& surface, CoreSurface::ContentLocation location,
                       input::Binding::WriteFile file) noexcept {
  TRY(surface.writeContentFile(location, file));
  return true;
}

// Undo and redo are raised on the surface and return the application's answer. The other raised
// actions go to the app and report true whatever it answers.
bool performAppAction(CoreSurface& surface, AppAction action) noexcept {
  EmbeddedApp& app = surface.app;
  switch (action) {
    case AppAction::ignore:
    case AppAction::unbind:
      return true;
    case AppAction::new_window: {
      // Finds the app's own entry for this surface to pass as the parent. If the surface is not in
      // the list, the parent stays empty and the window is still requested.
      std::optional<SurfaceEntry> parent;
      for (const SurfaceEntry& entry : app.core.surfaces()) {
        if (entry.surface == &surface) parent = entry;
      }
      raiseNewWindow(app, parent);
      return true;
    }
    case AppAction::undo:
      return raise<RuntimeActionTag::undo>(surface);
    case AppAction::redo:
      return raise<RuntimeActionTag::redo>(surface);
    case AppAction::show_gtk_inspector:
      raise<RuntimeActionTag::show_gtk_inspector>(app);
      return true;
    case AppAction::open_config:
      raise<RuntimeActionTag::open_config>(app);
      return true;
    case AppAction::reload_config:
      raise<RuntimeActionTag::reload_config>(app, {.soft = false});
      return true;
    case AppAction::close_all_windows:
      raise<RuntimeActionTag::close_all_windows>(app);
      return true;
    case AppAction::toggle_quick_terminal:
      raise<RuntimeActionTag::toggle_quick_terminal>(app);
      return true;
    case AppAction::toggle_visibility:
      raise<RuntimeActionTag::toggle_visibility>(app);
      return true;
    case AppAction::check_for_updates:
      raise<RuntimeActionTag::check_for_updates>(app);
      return true;
    case AppAction::quit:
      raise<RuntimeActionTag::quit>(app);
      return true;
  }
  return false;
}

}  // namespace

// True means the action was performed, false that it did not apply or was declined, and an error
// that it failed midway. Cases that return a raise directly pass on the application's answer.
Result<bool> CoreSurface::performBindingAction(const Action& action) noexcept {
  using enum ActionTag;
  using R = RuntimeActionTag;
  switch (action.tag()) {
    case ignore:
    case unbind:
    case new_window:
    case show_gtk_inspector:
    case open_config:
    case reload_config:
    case close_all_windows:
    case toggle_quick_terminal:
    case toggle_visibility:
    case check_for_updates:
    case undo:
    case redo:
    case quit:
      // The looked-up app action is dereferenced without a check, so a tag may join this group
      // only if appAction has a mapping for it.
      return performAppAction(*this, *appAction(action.tag()));

    case csi:
      return writeEscape(*this, "[", action.get<csi>());
    case esc:
      return writeEscape(*this, "", action.get<esc>());
    case text:
      return writeText(*this, action.get<text>());
    case cursor_key:
      return writeCursorKey(*this, action.get<cursor_key>());

    case copy_to_clipboard:
      return copyToClipboard(*this, action.get<copy_to_clipboard>());
    case paste_from_clipboard:
      // The clipboard is given twice: as the source to read, and inside the request, which carries
      // it along for when the paste is completed.
      return startClipboardRequest(Clipboard::standard, {.kind = ClipboardRequest::Kind::paste,
                                                         .clipboard = std::uint8_t(Clipboard::standard)});
    case paste_from_selection:
      return startClipboardRequest(Clipboard::selection, {.kind = ClipboardRequest::Kind::paste,
                                                          .clipboard = std::uint8_t(Clipboard::selection)});
    case copy_url_to_clipboard:
      return copyUrlToClipboard(*this);
    case copy_title_to_clipboard:
      return raise<R::copy_title_to_clipboard>(*this);

    case increase_font_size:
      return changeFontSize(*this, action.get<increase_font_size>(), increasedSize);
    case decrease_font_size:
      return changeFontSize(*this, action.get<decrease_font_size>(), decreasedSize);
    case set_font_size:
      return changeFontSize(*this, action.get<set_font_size>(), chosenSize);
    case reset_font_size:
      // If the configured size cannot be set, the flag below stays as it was, and the size still
      // counts as changed by the user.
      TRY(setFontSize(config.font_size));
      font_size_adjusted = false;
      return true;

    case search:
      return runSearch(*this, action.get<search>());
    case search_selection:
      return searchSelection(*this);
    case navigate_search:
      return navigateSearch(*this, action.get<navigate_search>());
    case start_search:
      return startSearchAction(app, {this}, "");
    case end_search:
      return endSearch(*this);

    case clear_screen:
      return clearScreen(*this);
    case select_all:
      return selectAll(*this);
    case scroll_to_top:
      scrollViewport(*this, terminal::scroll::Top{});
      return true;
    case scroll_to_bottom:
      scrollViewport(*this, terminal::scroll::Active{});
      return true;
    case scroll_to_selection:
      return scrollToSelection(*this);
    case scroll_to_row:
      return scrollToRow(*this, action.get<scroll_to_row>());
    case scroll_page_up:
      // Negative rows move toward the history, positive ones toward the active area. With a grid
      // of 24 rows, page up sends -24 and page down 24.
      scrollViewport(*this, terminal::scroll::DeltaRow{-pageRows(*this)});
      return true;
    case scroll_page_down:
      scrollViewport(*this, terminal::scroll::DeltaRow{pageRows(*this)});
      return true;
    case scroll_page_fractional:
      scrollViewport(*this, terminal::scroll::DeltaRow{fractionalRows(*this, action.get<scroll_page_fractional>())});
      return true;
    case scroll_page_lines:
      scrollViewport(*this, terminal::scroll::DeltaRow{action.get<scroll_page_lines>()});
      return true;
    case adjust_selection:
      return adjustSelection(*this, action.get<adjust_selection>());
    case jump_to_prompt:
      queue(*this, IoMessage{.jump_to_prompt = {.delta = action.get<jump_to_prompt>()}});
      return true;
    case reset: {
      // The reset is done here under the mutex and not sent to the io mailbox, so it has taken
      // effect when the action returns.
      const std::lock_guard lock(renderer_state_mutex);
      terminal.fullReset();
      return true;
    }

    case write_scrollback_file:
      return writeFile(*this, ContentLocation::history, action.get<write_scrollback_file>());
    case write_screen_file:
      return writeFile(*this, ContentLocation::screen, action.get<write_screen_file>());
    case write_selection_file:
      return writeFile(*this, ContentLocation::selection, action.get<write_selection_file>());

    case new_tab:
      return raise<R::new_tab>(*this);
    case previous_tab:
      return raise<R::goto_tab>(*this, GotoTab::previous);
    case next_tab:
      return raise<R::goto_tab>(*this, GotoTab::next);
    case last_tab:
      return raise<R::goto_tab>(*this, GotoTab::last);
    case goto_tab:
      // Numbered tabs travel in the same type as previous, next and last, so tabNumber's upper
      // bound also keeps a huge number from turning into a negative value.
      return raise<R::goto_tab>(*this, tabNumber(action.get<goto_tab>()));
    case move_tab:
      return raise<R::move_tab>(*this, action.get<move_tab>());
    case toggle_tab_overview:
      return raise<R::toggle_tab_overview>(*this);
    case prompt_surface_title:
      return raise<R::prompt_title>(*this, NIMBREL_PROMPT_TITLE_SURFACE);
    case prompt_tab_title:
      return raise<R::prompt_title>(*this, NIMBREL_PROMPT_TITLE_TAB);
    case set_surface_title:
      return raiseTitle(*this, action.get<set_surface_title>(), false);
    case set_tab_title:
      return raiseTitle(*this, action.get<set_tab_title>(), true);
    case new_split:
      return raise<R::new_split>(*this, splitDirection(*this, action.get<new_split>()));
    case goto_split:
      return raise<R::goto_split>(*this, action.get<goto_split>());
    case goto_window:
      return raise<R::goto_window>(*this, action.get<goto_window>());
    case toggle_split_zoom:
      return raise<R::toggle_split_zoom>(*this);
    case resize_split:
      return raise<R::resize_split>(*this, action.get<resize_split>());
    case equalize_splits:
      return raise<R::equalize_splits>(*this);
    case reset_window_size:
      return raise<R::reset_window_size>(*this);
    case inspector:
      return raise<R::inspector>(*this, action.get<inspector>());
    case show_on_screen_keyboard:
      return raise<R::show_on_screen_keyboard>(*this);
    case close_tab:
      return raise<R::close_tab>(*this, action.get<close_tab>());
    case close_window:
      return raise<R::close_window>(*this);
    case toggle_maximize:
      return raise<R::toggle_maximize>(*this);
    case toggle_fullscreen:
      return raise<R::toggle_fullscreen>(*this, config.macos_non_native_fullscreen);
    case toggle_window_decorations:
      return raise<R::toggle_window_decorations>(*this);
    case toggle_window_float_on_top:
      return raise<R::float_window>(*this, NIMBREL_FLOAT_WINDOW_TOGGLE);
    case toggle_secure_input:
      return raise<R::secure_input>(*this, NIMBREL_SECURE_INPUT_TOGGLE);
    case toggle_command_palette:
      return raise<R::toggle_command_palette>(*this);
    case toggle_background_opacity:
      return raise<R::toggle_background_opacity>(*this);

    case toggle_readonly:
      return toggleReadonly(*this);
    case toggle_mouse_reporting:
      // A switch local to this surface: nothing is raised, so the application is not told of the
      // change.
      mouse_reporting = !mouse_reporting;
      return true;
    case close_surface:
      // Nothing of the surface is read after this call; keep it the last step of the case.
      close();
      return true;

    case end_key_sequence:
      endKeySequence(SequenceEnd::flush, SequenceStorage::keep);
      return true;
    case activate_key_table:
      return activateKeyTable(*this, action.get<activate_key_table>(), false);
    case activate_key_table_once:
      return activateKeyTable(*this, action.get<activate_key_table_once>(), true);
    case deactivate_key_table:
      return deactivateKeyTable(*this);
    case deactivate_all_key_tables:
      return deactivateAllKeyTables();

    case crash:
      switch (action.get<crash>()) {
        case input::Binding::CrashThread::main:
          // Written before the abort so that the log shows the crash was asked for.
          std::fputs("crash binding action, crashing intentionally\n", stderr);
          std::abort();
        case input::Binding::CrashThread::io:
          // Sent through the mailbox so that the crash happens on the io side and not on the
          // calling thread.
          queue(*this, IoMessage{.crash = {}});
          return true;
        case input::Binding::CrashThread::render:
          // The message is pushed before the wakeup, so that the renderer finds it when it wakes.
          // A failed wakeup is logged, and the action still counts as performed.
          pushRenderer(renderer::Message{.crash = {}});
          if (const Result<void> woken = wakeRenderer(*this); !woken) {
            log(Level::warning, "surface", "failed to notify renderer of crash message err={}", woken.error());
          }
          return true;
      }
      return true;
  }
  // Reached only for a tag that no case above handles, which is reported as not performed.
  return false;
}

}  // namespace nimbrel::surface
