/*
 * Runs a surface's terminal I/O on a thread of its own, around one event loop. The thread lets the
 * backend start the child, arms the waits for the mailbox and the stop handle, and stays in the
 * loop until the stop callback ends it. If starting or looping fails, the error is painted onto
 * the terminal and the same loop runs again in drain mode. So the thread ends by a stop request,
 * not by the first failure.
 */
#include "termio/IoThread.h"

#include <fmt/format.h>

#include <array>
#include <mutex>
#include <string_view>

#include "crash/ThreadContext.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "termio/ThreadSpawn.h"

namespace nimbrel::termio {

namespace {

constexpr Scope io_thread_scope = "io_thread";

constexpr std::string_view input_failure_text =
    "A configured `input` path was not found, was not readable,\n"
    "was too large, or the underlying pty failed to accept\n"
    "the write.\n\n"
    "Nimbrel can't continue since it can't guarantee that\n"
    "initial terminal state will be as desired. Please review\n"
    "the value of `input` in your configuration file and\n"
    "ensure that all the path values exist and are readable.";

constexpr std::string_view openpty_failure_text =
    "Your system cannot allocate any more pty devices.\n\n"
    "Nimbrel requires a pty device to launch a new terminal.\n"
    "This error is usually due to having too many terminal\n"
    "windows open or having another program that is using too\n"
    "many pty devices.\n\n"
    "Please free up some pty devices and try again.";

// Follows the error's name in the same message, hence the blank line it opens with.
constexpr std::string_view other_failure_tail =
    "\n\nThe underlying shell or command was unable to be started.\n"
    "This error is usually due to exhausting a system resource.\n"
    "If this looks like a bug, please report it.\n\n"
    "This terminal is non-functional. Please close it and try again.";

// Runs on the io thread, inside the loop. Stopping the loop makes its run return, and also marks
// the end as asked for, which keeps the thread from going on to drain.
platform::CallbackAction stopCallback(void*, platform::EventLoop& loop, platform::Completion&,
                                      platform::OperationResult) noexcept {
  loop.stop();
  return platform::CallbackAction::disarm;
}

}  // namespace

IoThread::IoThread(platform::EventLoop loop, platform::Async stop_handle) noexcept
    : loop_(std::move(loop)), stop_(std::move(stop_handle)) {}

Result<IoThread> IoThread::init() noexcept {
  platform::EventLoop loop = TRY(platform::EventLoop::init());
  platform::Async stop_handle = TRY(platform::Async::init());
  return IoThread(std::move(loop), std::move(stop_handle));
}

// A second call while the thread runs changes nothing. The pointers are set before the spawn
// because the new thread reads them at once.
Result<void> IoThread::start(Termio& termio, ExecBackend& backend) noexcept {
  if (thread_) return {};
  termio_ = &termio;
  backend_ = &backend;
  thread_ = TRY(spawnThread(&IoThread::main, this));
  return {};
}

void IoThread::stop() noexcept {
  if (!thread_) return;
  if (const Result<void> sent = stop_.notify(); !sent) {
    error_log::ioThreadStopNotifyFailed(sent.error());
  }
  pthread_join(*thread_, nullptr);
  thread_.reset();
}

void* IoThread::main(void* self) noexcept {
  static_cast<IoThread*>(self)->run();
  return nullptr;
}

void IoThread::run() noexcept {
  nameThread("io");
  // Lives on this thread's stack, so `data_` is valid only until this function returns.
  ExecThreadData data(loop_, *termio_);
  data_ = &data;
  const Result<void> ran = [&] {
    const crash::ThreadContextScope crash_context(crash::ThreadType::io, termio_->crash_size);
    return enterAndRun(data);
  }();
  if (!ran) {
    log(Level::warning, io_thread_scope, "error in io thread err={}", ran.error());
    showFailure(ran.error());
  }
  // Still unstopped here means that nobody has asked for the end yet, as after a failed enter
  // step.
  if (!loop_.stopped()) {
    log(Level::warning, io_thread_scope,
        "abrupt io thread exit detected, starting the event loop again to drain mailbox");
    // Set before the loop runs again, since its callbacks go by it.
    drain_ = true;
    armWaits();
    if (const Result<void> drained = loop_.run(platform::RunMode::until_done); !drained) {
      error_log::ioThreadLoopDrainFailed(drained.error());
    }
  }
  deferred_.release(termio_->allocator);
  data_ = nullptr;
}

Result<void> IoThread::enterAndRun(ExecThreadData& data) noexcept {
  // A failure returns here with neither wait armed and without the exit step.
  TRY(backend_->threadEnter(*termio_, data));
  armWaits();
  const Result<void> ran = loop_.run(platform::RunMode::until_done);
  // Also after a failed run: the child and the reader must not outlive it.
  backend_->threadExit(*termio_, data);
  return ran;
}

// Called again for the drain: a wait still pending from the first run is left alone, and only a
// dead one is armed.
void IoThread::armWaits() noexcept {
  if (wakeup_wait_.state == platform::CompletionState::dead) {
    termio_->io_mailbox.wakeup().wait(loop_, wakeup_wait_, this, &IoThread::wakeupCallback);
  }
  if (stop_wait_.state == platform::CompletionState::dead) stop_.wait(loop_, stop_wait_, this, &stopCallback);
}

void IoThread::showFailure(Error error) noexcept {
  std::array<char, 512> buffer;
  std::string_view text;
  switch (error) {
    case Error::InputNotFound:
    case Error::InputFailed:
      text = input_failure_text;
      break;
    case Error::OpenptyFailed:
      text = openpty_failure_text;
      break;
    default: {
      const auto written = fmt::format_to_n(buffer.data(), buffer.size(), "error starting IO thread: {}{}", error,
                                            other_failure_tail);
      // The formatter reports the full length even when it cut the text: a 600-byte message gives
      // 600, and the view stops at the buffer's 512.
      text = {buffer.data(), std::min(written.size, buffer.size())};
    }
  }
  std::lock_guard lock(termio_->renderer_state);
  terminal::Terminal& terminal = termio_->terminal;
  terminal.modes.set(terminal::Mode::cursor_visible, false);
  terminal.eraseDisplay(terminal::EraseDisplay::complete, false);
  (void)terminal.printString(text);
}

}  // namespace nimbrel::termio
