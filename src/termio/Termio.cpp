/*
 * Carries child output to the terminal and keeps the I/O side's size and configuration in step
 * with the stream handler. Output arrives through processChildOutput, processFedOutput or
 * replayOutput, and all three pass it to processOutput, which wakes the renderer, calls the tap,
 * feeds the stream and wakes the io thread if needed. The first two also decide whether the
 * child's earliest bytes stay available for a later replay. These paths change the terminal, so
 * they run with its lock held.
 */
#include "termio/Termio.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "termio/ExecThreadData.h"

namespace nimbrel::termio {

namespace {

// The elapsed time must exceed this, so a reset exactly 500 ms after the last one is still held
// back.
constexpr std::uint64_t cursor_reset_interval_ns = 500'000'000;

// Length left between two paddings, or 0 when they are wider than it: 100 with 60 and 50 gives 0.
// The sum is taken in 64 bits so that two large paddings cannot wrap to a small one.
std::uint32_t unpadded(std::uint32_t length, std::uint32_t padding_a, std::uint32_t padding_b) noexcept {
  const std::uint64_t padding = std::uint64_t(padding_a) + padding_b;
  return padding > length ? 0 : std::uint32_t(length - padding);
}

}  // namespace

Termio::Termio(Allocator& allocator, const Links& links, DerivedConfig config, const SurfaceSize& size) noexcept
    : allocator(allocator),
      terminal(links.terminal),
      renderer_state(links.renderer_state),
      lock_waiters(links.lock_waiters),
      config(std::move(config)),
      io_mailbox(links.io_mailbox),
      renderer_wakeup(links.renderer_wakeup),
      renderer(links.renderer),
      stopping(links.stopping),
      crash_size(links.crash_size),
      stream(IoHandler(links.terminal, allocator,
                       {.io = links.io_mailbox, .app = links.app_mailbox, .surface = links.surface,
                        .renderer_state = links.renderer_state, .stopping = links.stopping})) {
  storeSize(size);
  // Points at the member, not at the parameter of the same name, so the handler sees later
  // storeSize calls without being told.
  stream.handler.surface_size = &this->size;
  configureHandler();
  constexpr terminal::kitty::graphics::MediaSet every_medium{.file = true, .temporary_file = true,
                                                             .shared_memory = true};
  for (terminal::Screen* screen : {terminal.screens.primary.get(), terminal.screens.alternate.get()}) {
    if (screen != nullptr) screen->kitty_images.accepted_media = every_medium;
  }
}

// The grid and the available area are worked out from the size, so it is assigned first. Writing
// `size` directly would leave the other three stale.
void Termio::storeSize(const SurfaceSize& new_size) noexcept {
  size = new_size;
  grid = gridSize(size);
  available_width = unpadded(size.screen_width, size.padding_left, size.padding_right);
  available_height = unpadded(size.screen_height, size.padding_top, size.padding_bottom);
}

void Termio::configureHandler() noexcept {
  IoHandler& handler = stream.handler;
  handler.enquiry_response = config.enquiry_response;
  handler.osc_color_report_format = config.osc_color_report_format;
  handler.clipboard_write = config.clipboard_write;
  handler.default_cursor_style = config.cursor_style;
  handler.default_cursor_blink = config.cursor_blink;
  // A cursor the program has styled is left alone. An unset blink setting counts as blinking.
  if (handler.default_cursor) {
    terminal.screen().cursor.shape = config.cursor_style;
    terminal.modes.set(terminal::Mode::cursor_blinking, config.cursor_blink.value_or(true));
  }
}

// A failed wake or clock read is logged and the bytes are processed all the same. An empty run
// still wakes the renderer and may reset the blink, but reaches neither tap nor stream.
void Termio::processOutput(std::span<const std::uint8_t> bytes) noexcept {
  if (const Result<void> woken = wakeRenderer(); !woken) {
    log(Level::warning, "io_exec", "failed to wake renderer err={}", woken.error());
  }
  if (const std::optional<platform::MonotonicTime> now = clock(); !now) {
    log(Level::warning, "io_exec", "failed to get current time err={}", Error::Unexpected);
  } else if (!last_cursor_reset || now->total() - last_cursor_reset->total() > cursor_reset_interval_ns) {
    last_cursor_reset = now;
    renderer.pushResetCursorBlink();
  }
  if (!bytes.empty()) {
    if (output_tap) output_tap->function(output_tap->context, bytes.data(), bytes.size());
    if (inspector != nullptr) {
      feedInspected(bytes);
    } else {
      stream.nextSlice({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
  }
  // The relaxed load spares busy output the costlier exchange once the state is output_seen. The
  // exchange returns the earlier state, so leaving `resting` wakes the io thread, while leaving
  // `watching` only records the output.
  const bool poll_resting = output_watch.load(std::memory_order_relaxed) != OutputWatch::output_seen &&
                            output_watch.exchange(OutputWatch::output_seen) == OutputWatch::resting;
  if (stream.handler.writer_messaged || poll_resting) {
    stream.handler.writer_messaged = false;
    io_mailbox.notify();
  }
}

void Termio::processChildOutput(std::span<const std::uint8_t> bytes) noexcept {
  if (early_output_open_) {
    // The kept length never exceeds the buffer, so the subtraction cannot wrap. A run that does
    // not fit whole ends the keeping for good: with 4000 bytes kept, a run of 200 exceeds the 96
    // left, and a replay then finds no early output.
    if (bytes.size() > early_output_.size() - early_output_len_) {
      early_output_open_ = false;
    } else {
      std::ranges::copy(bytes, early_output_.begin() + std::ptrdiff_t(early_output_len_));
      early_output_len_ += bytes.size();
    }
  }
  processOutput(bytes);
}

void Termio::processFedOutput(std::span<const std::uint8_t> bytes) noexcept {
  early_output_open_ = false;
  processOutput(bytes);
}

void Termio::replayOutput(std::span<const std::uint8_t> bytes) noexcept {
  constexpr std::uint8_t cancel = 0x18;
  // Only a view of the buffer, which stays readable after the flag below is cleared because
  // nothing overwrites it.
  const std::span<const std::uint8_t> early =
      early_output_open_ ? std::span<const std::uint8_t>(early_output_).first(early_output_len_)
                         : std::span<const std::uint8_t>();
  early_output_open_ = false;
  stream.handler.replaying = true;
  // The early output is already on the screen, so it is wiped here and shown again after the saved
  // bytes. The parser is reset because that output may have stopped inside a sequence, which would
  // swallow the start of the saved bytes.
  if (!early.empty()) {
    terminal.eraseDisplay(terminal::EraseDisplay::scrollback, false);
    terminal.eraseDisplay(terminal::EraseDisplay::complete, false);
    terminal.setCursorPos(terminal::grid::Row(1), terminal::grid::Column(1));
    stream.parser = {};
  }
  processOutput(bytes);
  // Saved bytes can end inside an escape sequence or a UTF-8 character. CAN aborts the sequence
  // and the fresh decoder forgets the partial character, so neither consumes what the child prints
  // next.
  if (stream.parser.state() != terminal::Parser::State::ground) stream.next(cancel);
  stream.utf8 = {};
  // The new shell starts on a line of its own, below what was saved, not
  // after an old prompt the saved output ends with.
  const terminal::Screen::Cursor& cursor = terminal.screen().cursor;
  // On a one-column screen the cursor can be at column 0 with a character just written, which
  // pending_wrap shows.
  if (cursor.x != 0 || cursor.pending_wrap) stream.nextSlice("\r\n");
  // Already answered and reported when the child printed it.
  stream.nextSlice({reinterpret_cast<const char*>(early.data()), early.size()});
  stream.handler.replaying = false;
}

void Termio::feedInspected(std::span<const std::uint8_t> bytes) noexcept {
  for (const std::uint8_t byte : bytes) {
    // The link is read anew for every byte: a send that waits for room in a
    // full mailbox lets go of the terminal lock, and the inspector may close
    // meanwhile.
    if (inspector != nullptr) inspector->recordByte(terminal, byte);
    stream.nextByte(byte);
  }
}

Result<void> Termio::writeSizeReport(ExecThreadData& data, SizeReport kind) noexcept {
  SizeReportBuffer buffer;
  const std::string_view report = encodeSizeReport(buffer, kind, size);
  return queueWrite(data, {reinterpret_cast<const std::uint8_t*>(report.data()), report.size()}, false);
}

}  // namespace nimbrel::termio
