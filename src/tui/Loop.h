#pragma once

// The input side of a terminal interface: the terminal it reads, the queue
// its events wait in, the reader thread and what the reader learns.
//
//   Loop<ThemeEvent> loop(tty);
//   TRY(loop.start(theme_browser_events, parser, allocator));
//   ThemeEvent event = loop.queue.pop();
//   loop.stop();

#include <concepts>
#include <type_traits>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "tui/Event.h"
#include "tui/EventQueue.h"
#include "tui/InputState.h"
#include "tui/InputThread.h"
#include "tui/Parser.h"
#include "tui/Tty.h"

namespace nimbrel::tui {

// Which of the parser's input events an interface takes into its queue;
// the others are dropped.
template <class... Forwarded>
struct EventMapping {};

// The full-screen actions take every input event.
inline constexpr EventMapping<KeyPress, KeyRelease, Mouse, MouseLeave, FocusIn, FocusOut, PasteStart, PasteEnd,
                              Paste, ColorReport, ColorScheme, Winsize>
    general_events{};
// The theme browser takes keys, the mouse, the colour scheme and the size.
inline constexpr EventMapping<KeyPress, Mouse, ColorScheme, Winsize> theme_browser_events{};

template <class QueueEvent>
class Loop {
 public:
  explicit Loop(int tty) noexcept : tty(tty) {}
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;
  ~Loop() { stop(); }

  // Starts the reader thread, unless it runs, with the interface's event
  // mapping. QueueEvent is made from each forwarded event; a paste that is
  // not forwarded is freed at once. The parser and the allocator of pasted
  // text must outlive the thread. Fails as InputThread::start does.
  template <class... Forwarded>
    requires(std::constructible_from<QueueEvent, const Forwarded&> && ...)
  [[nodiscard]] Result<void> start(EventMapping<Forwarded...>, Parser& parser, Allocator& paste_allocator) noexcept {
    paste_allocator_ = &paste_allocator;
    return input_.start(tty, state, parser, paste_allocator, {&Loop::deliver<Forwarded...>, this});
  }

  // Ends the reader thread and waits for it; at once when there is none.
  // The queue takes no events after this; those in it stay there, a
  // paste's text among them the owner's to free.
  void stop() noexcept {
    if (!input_.running()) return;
    input_.requestStop();
    // A reader waiting for room would never see the request.
    queue.close();
    input_.join();
  }

  // The size-change callback, with the loop as its context: handles the
  // change for this loop's terminal and queue (Tty::handleResizeSignal).
  static void winsizeCallback(void* context) noexcept
    requires std::constructible_from<QueueEvent, const Winsize&>
  {
    auto& loop = *static_cast<Loop*>(context);
    Tty::handleResizeSignal(loop.tty, loop.state, loop.queue);
  }

  const int tty;
  EventQueue<QueueEvent> queue;
  InputState state;

 private:
  template <class... Forwarded>
  static void deliver(void* context, Event& event) noexcept {
    auto& loop = *static_cast<Loop*>(context);
    std::visit(
        [&]<class Kind>(Kind& kind) {
          if constexpr ((std::is_same_v<Kind, Forwarded> || ...)) {
            if (loop.queue.push(QueueEvent(kind))) return;
          }
          if constexpr (std::is_same_v<Kind, Paste>) loop.paste_allocator_->freeArray(kind.text);
        },
        event);
  }

  InputThread input_;
  Allocator* paste_allocator_ = nullptr;
};

}  // namespace nimbrel::tui
