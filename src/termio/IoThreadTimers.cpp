// The io thread's timers: resizes coalesced over 25 ms, the selection scroll
// tick every 15 ms, and the one-second limit on synchronized output.

#include <sys/ioctl.h>

#include <algorithm>
#include <mutex>

#include "platform/log/Log.h"
#include "termio/IoThread.h"

namespace nimbrel::termio {

namespace {

// Runs the delayed work on one-shot timers: their callbacks return disarm, and the repeating tick
// arms itself anew. A resize is stored by queueResize and applied when its timer fires, first to
// the terminal under the lock, then to the pseudo-terminal's window, and last to the renderer with
// the lock released. The state of a completion tells whether the loop still holds it, so it is
// checked before a timer is armed from a message.
constexpr Scope timer_scope = "io_thread";

constexpr std::uint64_t coalesce_ns = 25'000'000;
constexpr std::uint64_t selection_scroll_ns = 15'000'000;
constexpr std::uint64_t sync_reset_ns = 1'000'000'000;

bool running(const platform::Completion& timer) noexcept { return timer.state != platform::CompletionState::dead; }

// A timer's failure other than its cancellation, logged with `what`.
bool failed(const platform::OperationResult& result, std::string_view what) noexcept {
  // A cancelled timer counts as no failure, so the callback carries on with its work as after a
  // normal expiry.
  if (result || result.error() == Error::Canceled) return false;
  log(Level::warning, timer_scope, "error during {} callback err={}", what, result.error());
  return true;
}

// Limits the value to what winsize can hold. 70000 becomes 65535, where a bare conversion would
// wrap it to 4464.
std::uint16_t pixels(std::uint32_t value) noexcept { return std::uint16_t(std::min<std::uint32_t>(value, 65535)); }

platform::CallbackAction cancelDone(void*, platform::EventLoop&, platform::Completion&,
                                    platform::OperationResult) noexcept {
  return platform::CallbackAction::disarm;
}

}  // namespace

// Overwrites the whole completion, so the timer must not be pending: the loop would be left
// holding an entry changed under it.
void IoThread::armTimer(platform::Completion& timer, std::uint64_t delay_ns, platform::Callback callback) noexcept {
  timer = {
      .operation = platform::Timer{.deadline = platform::MonotonicTime::after(loop_.now(), delay_ns)},
      .userdata = this,
      .callback = callback,
  };
  loop_.add(timer);
}

// The first size starts the 25 ms and later ones only replace the stored size without extending
// the wait. Sizes sent at 0 and 10 ms lead to one resize at about 25 ms, with the second size.
void IoThread::queueResize(const SurfaceSize& size) noexcept {
  pending_resize_ = size;
  resize_pending_ = true;
  if (!running(coalesce_timer_)) armTimer(coalesce_timer_, coalesce_ns, &IoThread::coalesceCallback);
}

// Stopping only clears the flag. The pending timer fires once more, passes on false and is not
// armed again; a start before then simply keeps it going.
void IoThread::selectionScroll(bool start) noexcept {
  selection_scrolling_ = start;
  if (start && !running(selection_scroll_timer_)) {
    armTimer(selection_scroll_timer_, selection_scroll_ns, &IoThread::selectionScrollCallback);
  }
}

void IoThread::startSynchronizedOutput() noexcept {
  if (!running(sync_reset_timer_)) {
    armTimer(sync_reset_timer_, sync_reset_ns, &IoThread::syncResetCallback);
    return;
  }
  // Pushed back rather than armed twice: a cancel with a reset moves it.
  std::get<platform::Timer>(sync_reset_timer_.operation).reset =
      platform::MonotonicTime::after(loop_.now(), sync_reset_ns);
  // The cancel already under way must not be overwritten or added again. The new deadline has been
  // written to the timer itself above.
  if (running(sync_reset_cancel_)) return;
  sync_reset_cancel_ = {
      .operation = platform::operation::Cancel{.target = &sync_reset_timer_},
      .userdata = this,
      .callback = &cancelDone,
  };
  loop_.add(sync_reset_cancel_);
}

// The window is set even when the terminal refused the size, from the grid the terminal kept, so
// the child and the terminal agree. The renderer hears only of a size that was applied.
Result<void> IoThread::resize(const SurfaceSize& size) noexcept {
  const Result<void> resized = resizeTerminal(size);
  // Only now: a grid the terminal refused never reaches the child.
  const Result<void> window = setWindowSize();
  TRY(resized);
  // Outside the lock: this push may wait.
  Termio& termio = *termio_;
  if (!termio.renderer.pushResize(size, termio.stopping)) {
    log(Level::warning, timer_scope, "surface is stopping, dropping renderer resize");
  }
  (void)termio.wakeRenderer();
  // Returned last, so that a failed window change does not keep the new size from the renderer.
  return window;
}

Result<void> IoThread::resizeTerminal(const SurfaceSize& size) noexcept {
  Termio& termio = *termio_;
  // The io stream reads the size under the terminal lock.
  std::lock_guard lock(termio.renderer_state);
  terminal::Terminal& terminal = termio.terminal;
  const SurfaceSize old_size = termio.size;
  // Stored first, because the grid passed to the terminal is worked out from the size. A refusal
  // below puts the old size back.
  termio.storeSize(size);
  if (const Result<void> resized = terminal.resize(termio.grid.columns, termio.grid.rows); !resized) {
    termio.storeSize(old_size);
    // A terminal that ran out of memory midway has the size it got to.
    termio.grid = {.columns = terminal.cols, .rows = terminal.rows};
    return resized;
  }
  // Counted in whole cells, not taken from the surface: a width of 305 with 5 of padding and cells
  // 10 wide gives 30 columns and 300 pixels.
  terminal.width_px = termio.grid.columns * size.cell_width;
  terminal.height_px = termio.grid.rows * size.cell_height;
  // A resize ends synchronized output at once, without waiting for its timer.
  terminal.modes.set(terminal::Mode::synchronized_output, false);
  if (terminal.modes.get(terminal::Mode::in_band_size_reports)) {
    TRY(termio.writeSizeReport(*data_, SizeReport::mode_2048));
  }
  return {};
}

Result<void> IoThread::setWindowSize() noexcept {
  const int master = data_->writer.fd;
  // Without an open descriptor there is no window to set, which counts as success.
  if (master < 0) return {};
  const Termio& termio = *termio_;
  // The grid and the pixel area can disagree: paddings wider than the surface still leave one
  // cell, yet no pixels, so the child sees 1x1 and 0x0.
  const winsize window{.ws_row = termio.grid.rows,
                       .ws_col = termio.grid.columns,
                       .ws_xpixel = pixels(termio.available_width),
                       .ws_ypixel = pixels(termio.available_height)};
  // When the size differs, the kernel also sends SIGWINCH to the foreground process group, which
  // is how the child learns of it.
  if (ioctl(master, TIOCSWINSZ, &window) < 0) return fail(Error::IoctlFailed);
  return {};
}

platform::CallbackAction IoThread::coalesceCallback(void* userdata, platform::EventLoop&, platform::Completion&,
                                                    platform::OperationResult result) noexcept {
  IoThread& self = *static_cast<IoThread*>(userdata);
  if (failed(result, "coalesce") || !self.resize_pending_) return platform::CallbackAction::disarm;
  // Cleared before the attempt, so a size that fails is logged and not tried again; the next
  // resize message starts afresh.
  self.resize_pending_ = false;
  if (const Result<void> resized = self.resize(self.pending_resize_); !resized) {
    log(Level::warning, timer_scope, "error during resize err={}", resized.error());
  }
  return platform::CallbackAction::disarm;
}

platform::CallbackAction IoThread::selectionScrollCallback(void* userdata, platform::EventLoop&,
                                                           platform::Completion&,
                                                           platform::OperationResult result) noexcept {
  IoThread& self = *static_cast<IoThread*>(userdata);
  if (failed(result, "selection scroll")) return platform::CallbackAction::disarm;
  const IoHandler& handler = self.termio_->stream.handler;
  const SurfaceMessage tick{.payload = {.selection_scroll_tick = self.selection_scrolling_},
                            .tag = SurfaceMessage::Tag::selection_scroll_tick};
  handler.app_mailbox->push(handler.surface, tick, PushMode::instant());
  // Checked after the push, so the tick that carries false is still sent before the ticking ends.
  if (self.selection_scrolling_) {
    self.armTimer(self.selection_scroll_timer_, selection_scroll_ns, &IoThread::selectionScrollCallback);
  }
  return platform::CallbackAction::disarm;
}

// Keeps a program that began synchronized output and never ended it from holding the display back
// for good: the mode is switched off for it and the renderer is woken.
platform::CallbackAction IoThread::syncResetCallback(void* userdata, platform::EventLoop&, platform::Completion&,
                                                     platform::OperationResult result) noexcept {
  IoThread& self = *static_cast<IoThread*>(userdata);
  if (failed(result, "sync reset")) return platform::CallbackAction::disarm;
  std::lock_guard lock(self.termio_->renderer_state);
  self.termio_->terminal.modes.set(terminal::Mode::synchronized_output, false);
  (void)self.termio_->wakeRenderer();
  return platform::CallbackAction::disarm;
}

}  // namespace nimbrel::termio
