#include "platform/SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace vorlix {

namespace {

// Per signal, the pipe's write end plus one (0: nobody watches), and how many
// handlers are between reading it and writing to it, so that a watch going
// away closes the pipe only once no handler can still write to that number.
std::atomic<int> signal_write_ends[NSIG];
std::atomic<int> signal_handlers_running[NSIG];

void writeWakeByte(int signal) {
  const int saved = errno;
  signal_handlers_running[signal].fetch_add(1);
  if (const int slot = signal_write_ends[signal].load(); slot > 0) {
    // A full pipe already holds a byte that wakes the main queue.
    const char byte = 0;
    (void)!::write(slot - 1, &byte, 1);
  }
  signal_handlers_running[signal].fetch_sub(1);
  errno = saved;
}

std::string signalName(int signal) { return "signal " + std::to_string(signal); }

}  // namespace

std::expected<std::unique_ptr<SignalWatch>, std::string> SignalWatch::watch(int signal, std::function<void()> callback,
                                                                            MainQueue& queue) {
  if (signal <= 0 || signal >= NSIG) return std::unexpected(signalName(signal) + " is not a signal");
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return std::unexpected("cannot make a pipe for " + signalName(signal) + ": " + errorText(errno));
  }
  FileDescriptor read_end(ends[0]);
  FileDescriptor write_end(ends[1]);
  int nobody = 0;
  if (!signal_write_ends[signal].compare_exchange_strong(nobody, write_end.get() + 1)) {
    return std::unexpected(signalName(signal) + " is watched already");
  }
  struct sigaction action{};
  action.sa_handler = writeWakeByte;
  sigemptyset(&action.sa_mask);
  // Calls the handler interrupts go on as if nothing happened.
  action.sa_flags = SA_RESTART;
  struct sigaction previous{};
  if (::sigaction(signal, &action, &previous) != 0) {
    const int error = errno;
    signal_write_ends[signal].store(0);
    return std::unexpected("cannot handle " + signalName(signal) + ": " + errorText(error));
  }
  // The slot owns the write end from here on.
  write_end.release();
  return std::unique_ptr<SignalWatch>(
      new SignalWatch(signal, std::move(read_end), previous, std::move(callback), queue));
}

SignalWatch::SignalWatch(int signal, FileDescriptor readEnd, const struct sigaction& previous,
                         std::function<void()> callback, MainQueue& queue)
    : signal_(signal), read_end_(std::move(readEnd)), previous_(previous), callback_(std::move(callback)),
      queue_(queue) {
  watch_ = queue_.watchFd(read_end_.get(), FdEvents::readable, [this](FdEvents) { drain(); });
}

SignalWatch::~SignalWatch() {
  queue_.unwatch(watch_);
  ::sigaction(signal_, &previous_, nullptr);
  const int slot = signal_write_ends[signal_].exchange(0);
  while (signal_handlers_running[signal_].load() != 0) std::this_thread::yield();
  ::close(slot - 1);
}

void SignalWatch::drain() {
  char bytes[64];
  bool signalled = false;
  for (;;) {
    const ssize_t count = ::read(read_end_.get(), bytes, sizeof bytes);
    if (count > 0) {
      signalled = true;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  // Everything read before the call: a signal during it wakes the queue again.
  if (signalled) callback_();
}

}  // namespace vorlix
