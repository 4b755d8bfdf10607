// The io thread's mailbox: each message carried out in order, and what the
// stream handler queues while this thread feeds the stream itself.

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/kitty/Graphics.h"
#include "termio/ExecWatch.h"
#include "termio/IoThread.h"

namespace nimbrel::termio {

namespace {

// Carries out what other threads ask of the io thread. A wakeup empties the mailbox through
// handle, which runs a message by its tag and then disposes of it; the work goes to the helpers
// here, to the timers, or to queueWrite for bytes meant for the child. Terminal state is touched
// under renderer_state, and child writes that follow a screen change come after the lock is let
// go. What must wait for that release is kept in deferred_ and run by runDeferred, whose messages
// may take the same lock again.
constexpr Scope mailbox_scope = "io_thread";

// The span points into the caller's text and copies nothing, so the text must outlive its use; the
// callers here pass string literals.
std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr terminal::kitty::graphics::MediaSet every_image_medium{.file = true, .temporary_file = true,
                                                                 .shared_memory = true};

}  // namespace

// Each path returns rearm, since a single failed wakeup or message must not end the mailbox's
// service. The renderer is woken once after the whole batch, and not at all when a message fails
// and ends the batch early.
platform::CallbackAction IoThread::wakeupCallback(void* userdata, platform::EventLoop&, platform::Completion&,
                                                  platform::OperationResult result) noexcept {
  IoThread& self = *static_cast<IoThread*>(userdata);
  IoMailbox& mailbox = self.termio_->io_mailbox;
  // Drained before the first pop: a signal raised while messages are being taken off then stays
  // pending and brings another call, so a message pushed late is not left lying.
  mailbox.wakeup().drain();
  if (!result) {
    error_log::ioThreadWakeupFailed(result.error());
    return platform::CallbackAction::rearm;
  }
  // In this mode messages are taken off but not carried out. They still go through dispose,
  // because a message can own memory, such as a configuration or an allocated write.
  if (self.drain_) {
    while (const std::optional<IoMessage> message = mailbox.pop()) dispose(*message);
    return platform::CallbackAction::rearm;
  }
  if (self.data_ != nullptr) Exec::wakeTermiosPoll(*self.data_);
  while (const std::optional<IoMessage> message = mailbox.pop()) {
    if (const Result<void> handled = self.handle(*message); !handled) {
      // The rest waits for the next wakeup.
      error_log::ioThreadDrainFailed(handled.error());
      return platform::CallbackAction::rearm;
    }
  }
  if (const Result<void> woken = self.termio_->wakeRenderer(); !woken) {
    error_log::ioThreadDrainFailed(woken.error());
  }
  return platform::CallbackAction::rearm;
}

// Disposes of the message whether or not it succeeded, so handleMessage and its helpers only
// borrow the payload. A message must pass through here once: a second pass would dispose of it
// twice.
Result<void> IoThread::handle(const IoMessage& message) noexcept {
  const Result<void> handled = handleMessage(message);
  dispose(message);
  return handled;
}

// Must be called without renderer_state held, as many of the cases take that lock themselves. It
// also needs data_ to be set.
Result<void> IoThread::handleMessage(const IoMessage& message) noexcept {
  using Tag = IoMessage::Tag;
  Termio& termio = *termio_;
  ExecThreadData& data = *data_;
  switch (message.tag()) {
    case Tag::color_scheme_report:
      return colorSchemeReport(message.color_scheme_report.force, message.color_scheme_report.scheme);
    case Tag::crash:
      log(Level::error, mailbox_scope, "crash request, crashing intentionally");
      std::abort();
    case Tag::change_config:
      // The configuration is moved out through the pointer; the emptied object stays with the
      // message, and handle disposes of it afterwards.
      return changeConfig(*message.change_config.config);
    case Tag::inspector:
      inspector_ = message.inspector.on;
      return {};
    case Tag::set_output_tap: {
      // The reader calls the tap under the terminal lock.
      std::lock_guard lock(termio.renderer_state);
      const OutputTap& tap = message.set_output_tap.tap;
      // A tap without a function removes the current one, so the optional never holds a tap that
      // can't be called.
      termio.output_tap = tap.function != nullptr ? std::optional(tap) : std::nullopt;
      return {};
    }
    case Tag::resize:
      // Only notes the size; the coalescing timer applies it later. A size_report handled right
      // after this one still describes the old grid.
      queueResize(message.resize.size);
      return {};
    case Tag::size_report: {
      std::lock_guard lock(termio.renderer_state);
      return termio.writeSizeReport(data, message.size_report.kind);
    }
    case Tag::clear_screen:
      return clearScreen(message.clear_screen.history);
    case Tag::scroll_viewport: {
      std::lock_guard lock(termio.renderer_state);
      termio.terminal.screen().scroll(message.scroll_viewport.request);
      return {};
    }
    case Tag::selection_scroll:
      selectionScroll(message.selection_scroll.start);
      return {};
    case Tag::jump_to_prompt: {
      {
        std::lock_guard lock(termio.renderer_state);
        terminal::Screen& screen = termio.terminal.screen();
        screen.kitty_images.dirty = true;
        screen.pages.scroll(terminal::scroll::DeltaPrompt{message.jump_to_prompt.delta});
      }
      return termio.wakeRenderer();
    }
    case Tag::start_synchronized_output:
      startSynchronizedOutput();
      return {};
    case Tag::linefeed_mode:
      // Applies to the writes handled after this message, because the flag is passed along with
      // each write. With it on, "a\rb" reaches the child as "a\r\nb".
      linefeed_ = message.linefeed_mode.on;
      return {};
    case Tag::focused:
      return focused(message.focused.focused);
    case Tag::write_small:
      return queueWrite(data, std::span(message.write_small.data).first(message.write_small.len), linefeed_);
    case Tag::write_stable:
      return queueWrite(data, {message.write_stable.data, message.write_stable.len}, linefeed_);
    case Tag::write_alloc:
      return queueWrite(data, {message.write_alloc.data, message.write_alloc.len}, linefeed_);
    case Tag::feed_output:
      feedOutput({message.feed_output.data, message.feed_output.len}, message.feed_output.replay);
      return {};
  }
  return {};
}

// Without a scheme the stored one is reported. A given scheme is stored even when nothing is sent:
// dark with the mode off and no force writes nothing, but a forced report later answers 997;1.
Result<void> IoThread::colorSchemeReport(bool force, std::optional<config::ConditionalTheme> scheme) noexcept {
  std::lock_guard lock(termio_->renderer_state);
  // Also what a later query of the scheme is answered with.
  if (scheme) termio_->config.color_scheme = *scheme;
  if (!force && !termio_->terminal.modes.get(terminal::Mode::report_color_scheme)) return {};
  const bool dark = termio_->config.color_scheme == config::ConditionalTheme::dark;
  return queueWrite(*data_, bytesOf(dark ? "\x1b[?997;1n" : "\x1b[?997;2n"), false);
}

// Takes the configuration over under the lock, then reports. The locked part is a lambda so that
// an early return from TRY also releases the lock and still reaches runDeferred; otherwise the
// queued report would lie there until some later message ran the list.
Result<void> IoThread::changeConfig(DerivedConfig& incoming) noexcept {
  Termio& termio = *termio_;
  const Result<void> applied = [&]() -> Result<void> {
    std::lock_guard lock(termio.renderer_state);
    termio.config = std::move(incoming);
    termio.configureHandler();
    // Carried out below, once the lock is released.
    if (const Result<void> kept = deferred_.append(termio.allocator, IoMessage{.color_scheme_report = {.force = false}});
        !kept) {
      log(Level::warning, mailbox_scope, "dropping color scheme report err={}", kept.error());
    }

    // Read from termio.config, because incoming has already been moved from.
    const DerivedConfig& config = termio.config;
    terminal::ColorSet& colors = termio.terminal.colors;
    colors.default_palette = config.palette;
    for (std::size_t i = 0; i < colors.palette.size(); ++i) {
      // An entry the program set itself keeps its colour, while default_palette takes the new one
      // in full. If only entry 1 was changed, it stays and entry 2 follows the configuration.
      if (!colors.changed[i]) colors.palette[i] = config.palette[i];
    }
    termio.terminal.flags.colors_changed = true;
    colors.foreground.default_value = config.foreground;
    colors.background.default_value = config.background;
    colors.cursor.default_value = config.cursor_color;

    terminal::ScreenSet& screens = termio.terminal.screens;
    for (terminal::Screen* screen : {screens.primary.get(), screens.alternate.get()}) {
      if (screen == nullptr) continue;
      // A failure here leaves the colours above applied and the remaining screen untouched; the
      // error is returned once the deferred report has been carried out.
      TRY(screen->kitty_images.setLimit(config.image_storage_limit));
      screen->kitty_images.accepted_media = every_image_medium;
    }
    return {};
  }();
  runDeferred();
  return applied;
}

// Away from a prompt the rows above the cursor go and the child is told nothing. At a prompt the
// whole display is erased and the shell is asked to redraw. The alternate screen is left as it is,
// scrollback request included.
Result<void> IoThread::clearScreen(bool history) noexcept {
  Termio& termio = *termio_;
  {
    std::lock_guard lock(termio.renderer_state);
    terminal::Terminal& terminal = termio.terminal;
    if (terminal.screens.active_key == terminal::ScreenKey::alternate) return {};
    terminal::Screen& screen = terminal.screen();
    (void)screen.select(std::nullopt);
    if (history) terminal.eraseDisplay(terminal::EraseDisplay::scrollback, false);

    const bool at_prompt = screen.cursor.page_row->semanticPrompt() != terminal::Row::SemanticPrompt::none ||
                           screen.cursor.semantic_content != 0;
    if (!at_prompt) {
      // With the cursor on row 4, rows 0 to 3 are erased and row 4 becomes row 0. On row 0 there
      // is nothing above, and y - 1u would wrap around to a huge row number.
      if (screen.cursor.y > 0) {
        // The cursor's row becomes the top row; the rows below it stay.
        screen.pages.eraseRows({terminal::point::Tag::active, 0, 0},
                               terminal::point::Point{terminal::point::Tag::active, 0, screen.cursor.y - 1u});
        // The cursor keeps a pointer to its row, which has to be found again after rows were
        // removed above it.
        screen.cursorReload();
      }
      terminal::kitty::graphics::deleteImages(
          terminal, {.kind = terminal::kitty::graphics::Delete::Kind::all, .delete_data = true});
      return {};
    }
    terminal.eraseDisplay(terminal::EraseDisplay::complete, false);
  }
  // A form feed has the shell draw its prompt again.
  return queueWrite(*data_, bytesOf("\x0c"), linefeed_);
}

Result<void> IoThread::focused(bool focused) noexcept {
  bool report = false;
  {
    std::lock_guard lock(termio_->renderer_state);
    report = termio_->terminal.modes.get(terminal::Mode::focus_event);
  }
  if (report) {
    // A failed report is logged and not returned, so the focus state and the poll below are still
    // brought up to date.
    if (const Result<void> queued = queueWrite(*data_, bytesOf(focused ? "\x1b[I" : "\x1b[O"), false); !queued) {
      error_log::focusEncodeFailed(queued.error());
    }
  }
  data_->focused = focused;
  // A poll that stopped for lack of focus starts again with a check at once.
  if (focused && !Exec::termiosPollArmed(*data_)) {
    Exec::checkTermiosMode(*data_);
    Exec::armTermiosPoll(*data_);
  }
  return {};
}

void IoThread::feedOutput(std::span<const std::uint8_t> bytes, bool replay) noexcept {
  {
    std::lock_guard lock(termio_->renderer_state);
    IoHandler& handler = termio_->stream.handler;
    // Set and cleared within one hold of the lock, so only output fed here is diverted. Replies to
    // it would otherwise go to the mailbox, which this thread alone empties: once full, the thread
    // would be waiting for itself.
    handler.deferred = &deferred_;
    if (replay) {
      termio_->replayOutput(bytes);
    } else {
      termio_->processFedOutput(bytes);
    }
    handler.deferred = nullptr;
  }
  runDeferred();
}

// Call it with the lock released. Unlike in the mailbox loop, a failed message is logged and the
// ones after it still run, since no later wakeup would pick them up.
void IoThread::runDeferred() noexcept {
  // Nothing carried out here feeds the stream, so the list only shrinks.
  for (const IoMessage& message : deferred_.items()) {
    if (const Result<void> handled = handle(message); !handled) {
      error_log::ioThreadDrainFailed(handled.error());
    }
  }
  // handle has disposed of each entry by now; keeping them would have the next run carry them out
  // and dispose of them again.
  deferred_.clear();
}

}  // namespace nimbrel::termio
