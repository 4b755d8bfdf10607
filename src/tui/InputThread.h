#pragma once

// The terminal interface's reader thread: it reads the terminal, parses
// what it reads, keeps what the terminal announces of itself in the
// shared input state, and hands the input events on to a sink. It waits in
// poll() on the terminal and on a wake event, so that stopping it depends
// on nothing the terminal does.

#include <pthread.h>

#include <atomic>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "tui/Event.h"
#include "tui/InputState.h"
#include "tui/Parser.h"
#include "tui/WakeEvent.h"

namespace nimbrel::tui {

class InputThread {
 public:
  // Where the input events go: called on the reader thread with each one.
  // The sink owns a paste's text from then on.
  struct Sink {
    void (*deliver)(void* context, Event& event) noexcept;
    void* context;
  };

  InputThread() = default;
  InputThread(const InputThread&) = delete;
  InputThread& operator=(const InputThread&) = delete;
  ~InputThread();

  // Starts reading `tty`, on a thread with a 16 MiB stack and a 16 KiB
  // guard. Everything named must outlive the thread. Fails with
  // SystemResources or Unexpected when the thread cannot be made, and with
  // the errors of WakeEvent::open.
  [[nodiscard]] Result<void> start(int tty, InputState& state, Parser& parser, Allocator& paste_allocator,
                                   Sink sink) noexcept;

  bool running() const noexcept { return thread_.has_value(); }

  // Asks the thread to end: it stops at its next wait for input, or before
  // the next read.
  void requestStop() noexcept;
  // Waits for the thread to end and forgets it; nothing when there is none.
  void join() noexcept;

 private:
  static void* main(void* self) noexcept;

  int tty_ = -1;
  InputState* state_ = nullptr;
  Parser* parser_ = nullptr;
  Allocator* paste_allocator_ = nullptr;
  Sink sink_{};
  std::atomic<bool> quit_{false};
  std::optional<WakeEvent> wake_;
  std::optional<pthread_t> thread_;
};

}  // namespace nimbrel::tui
