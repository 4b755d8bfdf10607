#pragma once

// A surface's "io" thread: it owns the child and the writing side of its
// pseudo-terminal, and is the one thread that carries out what other threads
// ask of the terminal I/O through the io mailbox. It waits on its own event
// loop for the mailbox, its stop handle and three timers: resize coalescing
// (25 ms), selection scrolling (15 ms) and the synchronized-output limit
// (1 s). After a failed start it stays alive, discarding messages, until it
// is stopped.

#include <pthread.h>

#include <optional>

#include "base/Error.h"
#include "base/GrowableArray.h"
#include "platform/loop/Async.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"
#include "termio/ExecThreadData.h"
#include "termio/IoMessage.h"
#include "termio/SurfaceSize.h"
#include "termio/Termio.h"

namespace nimbrel::termio {

class IoThread {
 public:
  // The errors of making the loop and the stop handle.
  [[nodiscard]] static Result<IoThread> init() noexcept;

  // Movable until started, never after.
  IoThread(IoThread&&) noexcept = default;
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;
  ~IoThread() { stop(); }

  // Starts the thread on `termio`, with `backend` starting and stopping the
  // child. Both outlive the thread. SystemResources or Unexpected when the
  // thread cannot be made.
  [[nodiscard]] Result<void> start(Termio& termio, ExecBackend& backend) noexcept;
  // Asks the thread to end and joins it; nothing when none runs.
  void stop() noexcept;

 private:
  explicit IoThread(platform::EventLoop loop, platform::Async stop_handle) noexcept;

  static void* main(void* self) noexcept;
  void run() noexcept;
  // The enter step, the loop, and the exit step when the enter step worked.
  [[nodiscard]] Result<void> enterAndRun(ExecThreadData& data) noexcept;
  void armWaits() noexcept;
  // Shows a start failure in the terminal, which stays non-functional.
  void showFailure(Error error) noexcept;

  // -- The mailbox (IoThreadMessages.cpp) --

  static platform::CallbackAction wakeupCallback(void* self, platform::EventLoop& loop,
                                                 platform::Completion& completion,
                                                 platform::OperationResult result) noexcept;
  // Carries out one message and frees what it owns, also when it fails.
  [[nodiscard]] Result<void> handle(const IoMessage& message) noexcept;
  [[nodiscard]] Result<void> handleMessage(const IoMessage& message) noexcept;
  [[nodiscard]] Result<void> colorSchemeReport(bool force, std::optional<config::ConditionalTheme> scheme) noexcept;
  [[nodiscard]] Result<void> changeConfig(DerivedConfig& config) noexcept;
  [[nodiscard]] Result<void> clearScreen(bool history) noexcept;
  [[nodiscard]] Result<void> focused(bool focused) noexcept;
  // Output fed by the application; `replay` plays saved output back inertly.
  void feedOutput(std::span<const std::uint8_t> bytes, bool replay) noexcept;
  // What the stream handler queued for this thread while it ran here.
  void runDeferred() noexcept;

  // -- Timers (IoThreadTimers.cpp) --

  void queueResize(const SurfaceSize& size) noexcept;
  void selectionScroll(bool start) noexcept;
  void startSynchronizedOutput() noexcept;
  void armTimer(platform::Completion& timer, std::uint64_t delay_ns, platform::Callback callback) noexcept;
  // Stores the size and resizes the terminal, then the pseudo-terminal to
  // the grid the terminal has; tells the renderer of a grid it took.
  [[nodiscard]] Result<void> resize(const SurfaceSize& size) noexcept;
  // Under the terminal lock. A grid the terminal refuses leaves the stored
  // size as it was and the stored grid as the terminal has it.
  [[nodiscard]] Result<void> resizeTerminal(const SurfaceSize& size) noexcept;
  // The pseudo-terminal's window: the stored grid and text area.
  [[nodiscard]] Result<void> setWindowSize() noexcept;
  static platform::CallbackAction coalesceCallback(void* self, platform::EventLoop& loop,
                                                   platform::Completion& completion,
                                                   platform::OperationResult result) noexcept;
  static platform::CallbackAction selectionScrollCallback(void* self, platform::EventLoop& loop,
                                                          platform::Completion& completion,
                                                          platform::OperationResult result) noexcept;
  static platform::CallbackAction syncResetCallback(void* self, platform::EventLoop& loop,
                                                    platform::Completion& completion,
                                                    platform::OperationResult result) noexcept;

  platform::EventLoop loop_;
  platform::Async stop_;
  platform::Completion wakeup_wait_;
  platform::Completion stop_wait_;
  platform::Completion coalesce_timer_;
  SurfaceSize pending_resize_;
  bool resize_pending_ = false;
  platform::Completion selection_scroll_timer_;
  bool selection_scrolling_ = false;
  platform::Completion sync_reset_timer_;
  platform::Completion sync_reset_cancel_;
  // Discard messages unhandled: the start failed.
  bool drain_ = false;
  // Each carriage return written to the child is followed by a line feed.
  bool linefeed_ = false;
  bool inspector_ = false;

  Termio* termio_ = nullptr;
  ExecBackend* backend_ = nullptr;
  // While the thread runs.
  ExecThreadData* data_ = nullptr;
  GrowableArray<IoMessage> deferred_;
  std::optional<pthread_t> thread_;
};

}  // namespace nimbrel::termio
