/*
 * Runs a thread that waits on the terminal and a wake event, feeds what it reads to the parser and
 * sorts the events that come out. Capability answers end in the shared state, mouse reports are
 * converted first, and the rest goes to the sink. start() fills the fields before the thread
 * exists, requestStop() sets the flag and signals, and join() must follow before start() can make
 * another thread.
 */
#include "tui/InputThread.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "platform/Futex.h"
#include "platform/ThreadSpawn.h"
#include "platform/log/Log.h"
#include "tui/LogCapability.h"
#include "tui/MouseCells.h"
#include "tui/Overloaded.h"
#include "tui/WinchHandler.h"

namespace nimbrel::tui {
namespace {

Error readError(int error_number) noexcept {
  switch (error_number) {
    case EIO:
      return Error::InputOutput;
    case EAGAIN:
      return Error::WouldBlock;
    case ENOMEM:
    case ENOBUFS:
      return Error::SystemResources;
    default:
      return Error::Unexpected;
  }
}

class Reader {
 public:
  Reader(int tty, const WakeEvent& wake, const std::atomic<bool>& quit, InputState& state, Parser& parser,
         Allocator& paste_allocator, InputThread::Sink sink) noexcept
      : tty_(tty),
        wake_(wake),
        quit_(quit),
        state_(state),
        parser_(parser),
        paste_allocator_(paste_allocator),
        sink_(sink) {}

  // Ends on a stop request, at the end of the terminal's input, or on an
  // error, which it writes to standard error.
  void run() noexcept {
    winsize size{};
    if (::ioctl(tty_, TIOCGWINSZ, &size) != 0) return writeThreadFailureLine(Error::IoctlError);
    Event initial = Winsize{size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
    // Delivered directly rather than through handle(), which would take this size for an in-band
    // report and set in_band_resize.
    deliver(initial);

    std::size_t kept = 0;  // bytes of an unfinished sequence at the buffer's start
    while (!quit_.load()) {
      // A sequence as long as the buffer can never be finished in it: it is
      // dropped, so that the input after it is read at all.
      if (kept == buffer_.size()) kept = 0;
      // The room is never empty, thanks to the reset above; a read into no room would return 0 and
      // pass for the end of the input.
      const Result<std::size_t> read = readMore(std::span(buffer_).subspan(kept));
      if (!read) return writeThreadFailureLine(read.error());
      if (*read == 0) return;
      const std::string_view bytes(buffer_.data(), kept + *read);
      // Parses event after event. With 10 bytes in the buffer and 7 used, the last 3 move to the
      // front, kept becomes 3 and the next read gets 1021 bytes of room.
      std::size_t used = 0;
      while (used < bytes.size()) {
        Result<Parser::Result> parsed = parser_.parse(bytes.substr(used), paste_allocator_);
        if (!parsed) return writeThreadFailureLine(parsed.error());
        // Zero bytes used means the sequence is unfinished and needs more input.
        if (parsed->n == 0) break;
        used += parsed->n;
        if (parsed->event) handle(*parsed->event);
      }
      kept = used < bytes.size() ? bytes.size() - used : 0;
      std::memmove(buffer_.data(), bytes.data() + bytes.size() - kept, kept);
    }
  }

 private:
  // Waits for bytes, then reads what fits in `room`. 0 on a stop request
  // and at the end of the input.
  Result<std::size_t> readMore(std::span<char> room) noexcept {
    pollfd waits[] = {{tty_, POLLIN, 0}, {wake_.descriptor(), POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0) {
      if (errno != EINTR) return fail(readError(errno));
    }
    // Checked before the terminal, so a stop request wins even when input is waiting.
    if (waits[1].revents != 0) return 0;
    while (true) {
      const ssize_t n = ::read(tty_, room.data(), room.size());
      if (n >= 0) return std::size_t(n);
      if (errno != EINTR) return fail(readError(errno));
    }
  }

  void deliver(Event& event) noexcept { sink_.deliver(sink_.context, event); }

  void handle(Event& event) noexcept {
    // The lambdas refer into `event` itself, so a changed mouse report goes out with it; the
    // generic lambda passes on every type not named.
    std::visit(Overloaded{
                   [&](KeyPress& press) {
                     if (!takenAsCapability(press.key)) deliver(event);
                   },
                   [&](Mouse& mouse) {
                     mouse = inCells(mouse, state_.window_size.load(), state_.pixel_mouse.load());
                     deliver(event);
                   },
                   [&](Winsize&) {
                     // Set before delivery, so a sink acting on the event already finds the flag.
                     state_.in_band_resize.store(true);
                     restoreDefaultWinchHandling();
                     deliver(event);
                   },
                   [&](Capability capability) { note(capability); },
                   [&](auto&) { deliver(event); },
               },
               event);
  }

  // While the terminal answers queries, shift+F3 and alt+F3 are what it
  // answers to the cursor position request after printing text of an
  // explicit width or scale: it supports those.
  bool takenAsCapability(const Key& key) noexcept {
    // The modifiers must match exactly: shift+F3 with caps lock on is delivered as a key.
    if (state_.queries_done.load() || key.codepoint != Key::f3) return false;
    Caps& caps = state_.caps;
    if (key.mods == Key::shift) {
      logCapability("explicit width");
      caps.explicit_width.store(true);
      caps.width_method.store(WidthMethod::unicode);
      return true;
    }
    if (key.mods == Key::alt) {
      logCapability("scaled text");
      caps.scaled_text.store(true);
      return true;
    }
    return false;
  }

  void note(Capability capability) noexcept {
    Caps& caps = state_.caps;
    switch (capability) {
      case Capability::kitty_keyboard:
        logCapability("kitty keyboard");
        caps.kitty_keyboard.store(true);
        return;
      case Capability::kitty_graphics:
        // exchange() returns the old value, so an answer repeated while the flag is set is not
        // logged again.
        if (!caps.kitty_graphics.exchange(true)) logCapability("kitty graphics");
        return;
      case Capability::rgb:
        logCapability("rgb");
        caps.rgb.store(true);
        return;
      case Capability::sgr_pixels:
        logCapability("pixel mouse");
        caps.sgr_pixels.store(true);
        return;
      case Capability::unicode:
        logCapability("unicode");
        caps.width_method.store(WidthMethod::unicode);
        return;
      case Capability::da1:
        state_.queries_done.store(true);
        // The word changes before the wake, so a thread about to wait on the old value 0 does not
        // go to sleep and miss it.
        state_.query_futex.store(1);
        platform::wakeAllOnWord(state_.query_futex);
        return;
      case Capability::color_scheme_updates:
        logCapability("color_scheme_updates");
        caps.color_scheme_updates.store(true);
        return;
      case Capability::multi_cursor:
        logCapability("multi cursor");
        caps.multi_cursor.store(true);
        return;
    }
  }

  int tty_;
  const WakeEvent& wake_;
  const std::atomic<bool>& quit_;
  InputState& state_;
  Parser& parser_;
  Allocator& paste_allocator_;
  InputThread::Sink sink_;
  // Left uninitialized: only the kept bytes and those just read are looked at.
  std::array<char, 1024> buffer_;
};

}  // namespace

InputThread::~InputThread() {
  requestStop();
  join();
}

Result<void> InputThread::start(int tty, InputState& state, Parser& parser, Allocator& paste_allocator,
                                Sink sink) noexcept {
  // Still set after the reader has ended by itself, since only join() clears it. Starting again
  // then succeeds, makes no thread and ignores the arguments.
  if (thread_) return {};
  wake_ = TRY(WakeEvent::open());
  tty_ = tty;
  state_ = &state;
  parser_ = &parser;
  paste_allocator_ = &paste_allocator;
  sink_ = sink;
  // Cleared so that a start after a join does not end at once.
  quit_.store(false);

  const Result<pthread_t> created = platform::spawnThread(&InputThread::main, this);
  if (!created) {
    wake_.reset();
    return fail(created.error());
  }
  thread_ = *created;
  return {};
}

void InputThread::requestStop() noexcept {
  if (!thread_) return;
  quit_.store(true);
  // The flag stops a thread busy parsing, the signal one blocked in poll().
  wake_->signal();
}

void InputThread::join() noexcept {
  if (!thread_) return;
  pthread_join(*thread_, nullptr);
  thread_.reset();
  // Destroyed only after the join, as the reader polls its descriptor until it ends.
  wake_.reset();
}

void* InputThread::main(void* self) noexcept {
  const auto& thread = *static_cast<InputThread*>(self);
  Reader(thread.tty_, *thread.wake_, thread.quit_, *thread.state_, *thread.parser_, *thread.paste_allocator_,
         thread.sink_)
      .run();
  return nullptr;
}

}  // namespace nimbrel::tui
