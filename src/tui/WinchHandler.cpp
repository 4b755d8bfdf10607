/*
 * Turns SIGWINCH into callback runs on a detached thread. installWinchHandler() opens the pipe and
 * starts the watcher before it sets the signal action, so the handler has a pipe to write to; the
 * watcher drains the pipe and calls the table's entries. The table's own lock is taken to
 * register, retire and run, while watcher_lock guards the start. After a fork the child drops
 * pipe, table and watcher state and can install again.
 */
#include "tui/WinchHandler.h"

#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <new>
#include <thread>

#include "platform/log/Log.h"

namespace nimbrel::tui {
namespace {

constexpr std::size_t max_handlers = 8;

constinit std::atomic<bool> handler_installed{false};

struct Entry {
  std::uint64_t id;
  WinsizeHandler handler;
};

// The table, in registration order.
struct Table {
  std::mutex lock;
  std::array<Entry, max_handlers> entries{};
  std::size_t count = 0;
  std::uint64_t last_id = 0;
};

Table& table() noexcept {
  static Table instance;
  return instance;
}

// Both ends non-blocking: a signal storm that fills the pipe loses only
// bytes the watcher would have read at once anyway.
constinit int wake_pipe[2] = {-1, -1};

// Runs in signal context, so it does no more than write(), which is async-signal-safe, and leaves
// errno as the interrupted code had it.
extern "C" void handleWinch(int) {
  const int saved = errno;
  const char byte = 0;
  (void)!::write(wake_pipe[1], &byte, 1);
  errno = saved;
}

void runCallbacks() noexcept {
  Table& t = table();
  std::lock_guard guard(t.lock);
  for (std::size_t slot = 0; slot < t.count; ++slot) t.entries[slot].handler.callback(t.entries[slot].handler.context);
}

// Reads every byte waiting, then runs the callbacks once for them all.
[[noreturn]] void watch() noexcept {
  char bytes[64];
  while (true) {
    pollfd wait{wake_pipe[0], POLLIN, 0};
    if (::poll(&wait, 1, -1) < 0) continue;
    while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
    runCallbacks();
  }
}

void closeWakePipe() noexcept {
  ::close(wake_pipe[0]);
  ::close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
}

// The watcher runs from the first install on. A forked child has no
// watcher and must not read its parent's pipe: it starts afresh, with an
// empty table.
std::mutex watcher_lock;
bool watching = false;

void forgetWatcherInChild() noexcept {
  if (wake_pipe[0] >= 0) closeWakePipe();
  // Another thread may have held either mutex at the fork and doesn't exist in the child to unlock
  // it, so both are built anew in place.
  new (&watcher_lock) std::mutex;
  watching = false;
  new (&table()) Table;
}

bool startWatcher() noexcept {
  std::lock_guard guard(watcher_lock);
  if (watching) return true;
  // Fork handlers are inherited, so the static keeps a child from registering this one a second
  // time.
  static const bool fork_handled = ::pthread_atfork(nullptr, nullptr, forgetWatcherInChild) == 0;
  if (!fork_handled || ::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  try {
    std::thread(watch).detach();
  } catch (...) {
    closeWakePipe();
    return false;
  }
  watching = true;
  return true;
}

}  // namespace

Result<WinsizeRegistration> registerWinsizeHandler(WinsizeHandler handler) noexcept {
  Table& t = table();
  std::lock_guard guard(t.lock);
  if (t.count == max_handlers) return fail(Error::OutOfMemory);
  // Counting up before use keeps 0 free to mean no registration.
  const std::uint64_t id = ++t.last_id;
  t.entries[t.count++] = {id, handler};
  return WinsizeRegistration(id);
}

WinsizeRegistration& WinsizeRegistration::operator=(WinsizeRegistration&& other) noexcept {
  if (this != &other) {
    // Gives up the entry held so far before taking the other's; without the self check a handle
    // would retire its own callback.
    retire();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void WinsizeRegistration::retire() noexcept {
  if (id_ == 0) return;
  Table& t = table();
  std::lock_guard guard(t.lock);
  for (std::size_t slot = 0; slot < t.count; ++slot) {
    if (t.entries[slot].id != id_) continue;
    // Closes the gap and keeps the order: with eight entries and slot 2 retired, 3 to 7 move to 2
    // to 6.
    std::copy(t.entries.begin() + std::ptrdiff_t(slot) + 1, t.entries.begin() + std::ptrdiff_t(t.count),
              t.entries.begin() + std::ptrdiff_t(slot));
    --t.count;
    break;
  }
  id_ = 0;
}

void installWinchHandler() noexcept {
  if (!startWatcher()) {
    log(Level::warning, "vaxis", "couldn't watch for size changes");
    return;
  }
  struct sigaction action {};
  action.sa_handler = handleWinch;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGWINCH, &action, nullptr) != 0) return;
  handler_installed.store(true);
}

void restoreDefaultWinchHandling() noexcept {
  // Only a call that finds the flag set goes on, so a repeated restore changes nothing. The
  // watcher and the table stay.
  if (!handler_installed.exchange(false)) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace nimbrel::tui
