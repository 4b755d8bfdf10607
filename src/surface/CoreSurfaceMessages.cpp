// What the surface does with the messages its threads post through the app
// mailbox, and closing the surface.

#include <chrono>
#include <cstring>
#include <string_view>

#include "base/Wyhash.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/PromptCursor.h"
#include "surface/RuntimeSenders.h"
#include "terminal/Title.h"

namespace nimbrel::surface {

namespace {

using MessageTag = termio::SurfaceMessageTag;
using Action = RuntimeActionTag;
using termio::SurfaceMessage;

// Shortest gaps in nanoseconds: a tenth of a second between bells, one second between
// notifications, and five between notifications with the same text.
constexpr std::uint64_t bell_interval_ns = 100'000'000;
constexpr std::uint64_t notification_interval_ns = 1'000'000'000;
constexpr std::uint64_t identical_notification_interval_ns = 5'000'000'000;

// Text up to its first NUL, or the whole buffer without one.
template <std::size_t N>
std::string_view terminated(const std::array<char, N>& buffer) noexcept {
  return {buffer.data(), strnlen(buffer.data(), N)};
}

// A reading before the earlier one gives 0, because the unsigned subtraction would otherwise wrap:
// 300 after 500 would become an enormous gap and defeat the rate limit.
std::uint64_t since(platform::MonotonicTime earlier, platform::MonotonicTime now) noexcept {
  const std::uint64_t start = earlier.total();
  const std::uint64_t end = now.total();
  return end > start ? end - start : 0;
}

// The app keeps its notification time as a steady-clock point, which reads
// the same monotonic clock.
std::chrono::steady_clock::time_point asTimePoint(platform::MonotonicTime time) noexcept {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(time.total()));
}

// Only this hash of the last notification is kept for the repeat check in notify, so its text need
// not be stored.
std::uint64_t notificationHash(std::string_view title, std::string_view body) noexcept {
  Wyhash hash(0);
  hash.update({reinterpret_cast<const std::uint8_t*>(title.data()), title.size()});
  hash.update({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
  return hash.final();
}

// The action's colour kind: a palette index, or one of the three dynamic
// colours the application draws; none for a colour it has no use for.
std::optional<std::int32_t> colorKind(SurfaceMessage::ColorChange change) noexcept {
  using Kind = SurfaceMessage::ColorChange::Kind;
  switch (change.kind) {
    case Kind::palette:
      return change.number;
    case Kind::dynamic:
      switch (change.number) {
        case 10: return NIMBREL_COLOR_KIND_FOREGROUND;
        case 11: return NIMBREL_COLOR_KIND_BACKGROUND;
        case 12: return NIMBREL_COLOR_KIND_CURSOR;
        default: return std::nullopt;
      }
    case Kind::special:
      return std::nullopt;
  }
  return std::nullopt;
}

// A redraw that cannot be asked for waits for the next one; the message
// itself took effect.
void wakeRenderer(const std::optional<platform::Async>& renderer) noexcept {
  if (!renderer) return;
  if (const Result<void> woken = renderer->notify(); !woken) {
    log(Level::warning, "surface", "error waking the renderer err={}", woken.error());
  }
}

}  // namespace

// The tag says which payload member may be read. Clipboard writes and directory changes may own
// memory, so their paths dispose of the message once it is used, whether or not they succeeded.
Result<void> CoreSurface::handleMessage(const SurfaceMessage& message) noexcept {
  const SurfaceMessage::Payload& payload = message.payload;
  switch (message.tag) {
    case MessageTag::set_title:
      if (!config.title_fixed) raise<Action::set_title>(*this, terminated(payload.set_title));
      return {};
    case MessageTag::report_title:
      return reportTitle();
    case MessageTag::set_mouse_shape:
      raise<Action::mouse_shape>(*this, payload.set_mouse_shape);
      return {};
    case MessageTag::clipboard_read: {
      // The runtime's selection clipboard stands in for both other kinds.
      const Clipboard requested = payload.clipboard_read;
      // A request for a kind other than standard reads the selection clipboard where the runtime
      // has one, and the standard one otherwise. The request still records the kind that was asked
      // for.
      const Clipboard read =
          requested != Clipboard::standard && app.options.supports_selection_clipboard ? Clipboard::selection
                                                                                       : Clipboard::standard;
      TRY(startClipboardRequest(read, {.kind = ClipboardRequest::Kind::osc_52_read,
                                       .clipboard = std::uint8_t(requested)}));
      return {};
    }
    case MessageTag::clipboard_write: {
      const std::span<const std::uint8_t> data = payload.clipboard_write.data.bytes();
      // The result is held instead of returned at once, so that the message's data is disposed of
      // after a failed write too.
      const Result<void> written =
          clipboardWrite({reinterpret_cast<const char*>(data.data()), data.size()}, payload.clipboard_write.kind);
      termio::dispose(message);
      return written;
    }
    case MessageTag::change_config:
      return updateConfig(*payload.change_config);
    case MessageTag::password_input:
      return changePasswordInput(payload.password_input);
    case MessageTag::selection_scroll_tick:
      return selectionScrollTick(payload.selection_scroll_tick);
    case MessageTag::close:
      close();
      return {};
    case MessageTag::child_exited:
      childExited(payload.child_exited);
      return {};
    case MessageTag::desktop_notification:
      return notify(payload.desktop_notification);
    case MessageTag::renderer_health: {
      const bool healthy = payload.renderer_health == SurfaceMessage::RendererHealth::healthy;
      log(Level::warning, "surface", "renderer health status change status=.{}", healthy ? "healthy" : "unhealthy");
      raise<Action::renderer_health>(*this, healthy ? NIMBREL_RENDERER_HEALTHY : NIMBREL_RENDERER_UNHEALTHY);
      return {};
    }
    case MessageTag::present_surface:
      raise<Action::present_terminal>(*this);
      return {};
    case MessageTag::color_change:
      // A colour without a kind, such as a special one, is dropped without an error.
      if (const std::optional<std::int32_t> kind = colorKind(payload.color_change)) {
        const terminal::color::RGB color = payload.color_change.color;
        raise<Action::color_change>(*this, {.kind = *kind, .r = color.r, .g = color.g, .b = color.b});
      }
      return {};
    case MessageTag::pwd_change:
      return changePwd(payload.pwd_change);
    case MessageTag::ring_bell:
      return ringBell();
    case MessageTag::progress_report: {
      const SurfaceMessage::ProgressReport& report = payload.progress_report;
      // Remembered so that stopCommand can take down a report that the command left showing.
      progress_report_active = report.state != terminal::osc::ConemuProgressReport::State::remove;
      raise<Action::progress_report>(
          *this, {.state = report.state,
                  .progress = report.progress.present ? std::optional(report.progress.value) : std::nullopt});
      return {};
    }
    case MessageTag::start_command:
      // stopCommand measures from this time; a second start before the stop replaces it.
      command_started_at = TRY(now());
      return {};
    case MessageTag::stop_command:
      return stopCommand(payload.stop_command);
    case MessageTag::scrollbar:
      raise<Action::scrollbar>(
          *this, {.total = payload.scrollbar.total, .offset = payload.scrollbar.offset, .len = payload.scrollbar.len});
      return {};
    case MessageTag::search_total:
      raise<Action::search_total>(*this, payload.search_total.present ? std::optional(payload.search_total.value)
                                                                      : std::nullopt);
      return {};
    case MessageTag::search_selected:
      raise<Action::search_selected>(
          *this, payload.search_selected.present ? std::optional(payload.search_selected.value) : std::nullopt);
      return {};
  }
  return {};
}

// Turns a clock without a reading into Unsupported, so callers can pass it on with TRY or log it.
Result<platform::MonotonicTime> CoreSurface::now() const noexcept {
  const std::optional<platform::MonotonicTime> time = clock();
  if (!time) return std::unexpected(Error::Unsupported);
  return *time;
}

// The report is encoded twice, first only to count its bytes and then into a buffer of exactly
// that size. The stored title must therefore stay the same between the two passes.
Result<void> CoreSurface::reportTitle() noexcept {
  if (!config.title_report) {
    log(Level::info, "surface", "report_title requested, but disabled via config");
    return {};
  }
  if (readonly) return {};
  input::CountingWriter counter;
  TRY(terminal::TitleReport::encode(counter, storedTitle()));
  const std::span<char> bytes = TRY(allocator.allocArray<char>(counter.count));
  input::SpanWriter writer(bytes);
  if (const Result<void> written = terminal::TitleReport::encode(writer, storedTitle()); !written) {
    // The buffer has not been handed over yet, so a failed encoding has to free it here.
    allocator.freeArray(bytes);
    return written;
  }
  termio::IoMessage request{};
  // The bytes go out with their allocator and are not freed here after sending.
  request.write_alloc = {.allocator = &allocator,
                         .data = reinterpret_cast<std::uint8_t*>(bytes.data()),
                         .len = bytes.size()};
  // No lock is held here, so the mailbox gets nullptr where selectionScrollTick passes its mutex.
  io_mailbox.send(request, nullptr);
  io_mailbox.notify();
  return {};
}

// The limits are kept in the app's core, so surfaces of the same app share them. After a
// notification at 0 s, one at 0.5 s is dropped whatever it says; at 3 s the same text is dropped
// but another is shown; at 5 s the same text is shown again.
Result<void> CoreSurface::notify(const SurfaceMessage::DesktopNotification& notification) noexcept {
  if (!config.desktop_notifications) {
    log(Level::info, "surface",
        "application attempted to display a desktop notification, but 'desktop-notifications' is disabled");
    return {};
  }
  const platform::MonotonicTime time = TRY(now());
  const std::string_view title = terminated(notification.title);
  const std::string_view body = terminated(notification.body);
  CoreApp& core = app.core;
  // Stays empty before the first notification, which neither limit can then hold back.
  std::optional<std::uint64_t> elapsed;
  if (core.last_notification_at) {
    const std::int64_t passed = (asTimePoint(time) - *core.last_notification_at).count();
    elapsed = passed > 0 ? std::uint64_t(passed) : 0;
  }
  if (elapsed && *elapsed < notification_interval_ns) {
    log(Level::warning, "surface", "rate limiting desktop notifications");
    return {};
  }
  const std::uint64_t hash = notificationHash(title, body);
  if (elapsed && hash == core.last_notification_hash && *elapsed < identical_notification_interval_ns) {
    log(Level::warning, "surface", "suppressing identical desktop notification");
    return {};
  }
  // Only a notification that is shown moves the time, so a steady stream still gets one through
  // after each interval instead of blocking itself for good.
  core.last_notification_at = asTimePoint(time);
  core.last_notification_hash = hash;
  raise<Action::desktop_notification>(*this, {.title = title, .body = body});
  return {};
}

Result<void> CoreSurface::changePwd(const termio::WriteRequest& request) noexcept {
  const std::span<const std::uint8_t> path = request.bytes();
  // The error is kept for the end instead of returned with TRY, because the request must be
  // disposed of even when the copy fails. The extra byte holds a NUL after the path, which the
  // view's length leaves out.
  const Result<std::span<char>> copy = allocator.allocArray<char>(path.size() + 1);
  if (copy) {
    std::memcpy(copy->data(), path.data(), path.size());
    (*copy)[path.size()] = '\0';
    raise<Action::pwd>(*this, std::string_view(copy->data(), path.size()));
    allocator.freeArray(*copy);
  }
  // dispose takes a whole message, so the request is wrapped again under its own tag. The path is
  // not read after this.
  termio::dispose(SurfaceMessage{.payload = {.pwd_change = request}, .tag = MessageTag::pwd_change});
  if (!copy) return std::unexpected(copy.error());
  return {};
}

Result<void> CoreSurface::ringBell() noexcept {
  const platform::MonotonicTime time = TRY(now());
  // Bells at 0, 60 and 120 ms ring at 0 and 120: the dropped one does not move last_bell_at, so
  // the third is measured from the first.
  if (last_bell_at && since(*last_bell_at, time) < bell_interval_ns) return {};
  last_bell_at = time;
  raise<Action::ring_bell>(*this);
  return {};
}

Result<void> CoreSurface::stopCommand(termio::MaybeValue<std::uint8_t> exit_code) noexcept {
  // This comes before the clock is read, so the progress report is taken down even when the time
  // is unavailable or no start was seen.
  if (progress_report_active) {
    progress_report_active = false;
    raise<Action::progress_report>(*this, {.state = terminal::osc::ConemuProgressReport::State::remove, .progress = std::nullopt});
  }
  const platform::MonotonicTime time = TRY(now());
  if (!command_started_at) return {};
  const std::uint64_t duration = since(*command_started_at, time);
  // Cleared so that another stop without a new start reports nothing.
  command_started_at.reset();
  raise<Action::command_finished>(
      *this, {.exit_code = exit_code.present ? std::optional(exit_code.value) : std::nullopt, .duration_ns = duration});
  return {};
}

// The application hears only of a change, and only after the lock is let go.
Result<void> CoreSurface::changePasswordInput(bool password_input) noexcept {
  {
    const std::lock_guard lock(renderer_state_mutex);
    if (terminal.flags.password_input == password_input) return {};
    terminal.flags.password_input = password_input;
  }
  raise<Action::secure_input>(*this, password_input ? NIMBREL_SECURE_INPUT_ON : NIMBREL_SECURE_INPUT_OFF);
  // The renderer draws the password-input state.
  wakeRenderer(renderer_wakeup);
  return {};
}

// While the left button is held outside the grid, each tick scrolls one row
// towards the pointer and drags the selection to the cell under it.
Result<void> CoreSurface::selectionScrollTick(bool active) noexcept {
  // Stored before the early returns, so a stop is recorded even when no click is in progress.
  selection_scroll_active = active;
  if (!active || mouse.left_click_count == 0) return {};
  const renderer::MouseState::Cell cell = cellAt(mouse.position);
  // A unique_lock, because the mailbox needs the mutex it holds when the stop message is sent.
  std::unique_lock lock(renderer_state_mutex);
  // The click belongs to the screen it was made on. If the program has since switched screens,
  // nothing is scrolled or selected and the io side is asked to end the ticks.
  if (terminal.screens.active_key != mouse.left_click_screen) {
    termio::IoMessage stop{};
    stop.selection_scroll = {.start = false};
    io_mailbox.send(stop, lock.mutex());
    io_mailbox.notify();
    return {};
  }
  terminal::Screen& screen = terminal.screen();
  screen.scroll(terminal::scroll::DeltaRow{.rows = mouse.position.y < 0 ? -1 : 1});
  // The pin is looked up after the scroll, so that the selection reaches the row that has just
  // come under the pointer's cell.
  const std::optional<terminal::Pin> pin = screen.pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
  if (!pin) return {};
  TRY(dragSelection(*pin, mouse.position.x));
  wakeRenderer(renderer_wakeup);
  return {};
}

// The order of the checks decides: a readonly surface asks even after its child has exited, while
// an exited child needs no confirmation even under always. Under true_ it asks unless the cursor
// is at a prompt.
bool CoreSurface::needsConfirmQuit() noexcept {
  if (readonly) return true;
  if (child_exited) return false;
  switch (config.confirm_close_surface) {
    case config::ConfirmCloseSurface::always: return true;
    case config::ConfirmCloseSurface::false_: return false;
    case config::ConfirmCloseSurface::true_: break;
  }
  return !cursorAtPrompt();
}

bool CoreSurface::cursorAtPrompt() noexcept {
  const std::lock_guard lock(renderer_state_mutex);
  // The namespace is spelled out because the plain name would find this member function instead of
  // the free one.
  return surface::cursorAtPrompt(terminal);
}

// Nothing is torn down here: the runtime is handed its userdata and whether to ask the user first.
// The prompt check takes and releases the lock before the callback runs. Without a callback the
// request is only logged.
void CoreSurface::close() noexcept {
  const bool needs_confirm = needsConfirmQuit();
  const CloseSurfaceCallback callback = app.options.close_surface_cb;
  if (callback == nullptr) {
    log(Level::info, "embedded_window", "runtime embedder does not support closing a surface");
    return;
  }
  callback(runtime.userdata, needs_confirm);
}

}  // namespace nimbrel::surface
