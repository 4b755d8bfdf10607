#pragma once

// For tests: an io thread over a pseudo-terminal pair without a child. The
// enter step opens the pair (both ends close-on-exec), puts the slave in raw
// mode, starts the reader on the master and hands the slave to the test,
// which plays the child. Everything the io thread needs around it is here:
// a terminal with its lock, the mailboxes, and a renderer that records.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "crash/ThreadContext.h"
#include "terminal/Terminal.h"
#include "terminal/TestStream.h"
#include "termio/ExecThreadData.h"
#include "termio/IoThread.h"
#include "termio/Termio.h"

namespace nimbrel::termio::testing {

using Clock = std::chrono::steady_clock;

// Waits up to `bound` for `condition`, checking every millisecond.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
  const Clock::time_point end = Clock::now() + bound;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A renderer mailbox that keeps what it is sent.
class RecordingRenderer : public RendererInbox {
 public:
  bool pushResize(const SurfaceSize& size, const std::atomic<bool>&) noexcept override {
    std::lock_guard lock(mutex_);
    resizes_.push_back({size, Clock::now()});
    return true;
  }
  bool pushResetCursorBlink() noexcept override {
    ++cursor_resets;
    return true;
  }

  struct Resize {
    SurfaceSize size;
    Clock::time_point at;
  };
  std::vector<Resize> resizes() const {
    std::lock_guard lock(mutex_);
    return resizes_;
  }

  std::atomic<int> cursor_resets{0};

 private:
  mutable std::mutex mutex_;
  std::vector<Resize> resizes_;
};

// Opens a pseudo-terminal pair: the master non-blocking, the slave raw.
// Both -1 on failure, with the failure reported to the test.
inline std::pair<int, int> openPtyPair() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::array<char, 128> name{};
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name.data(), name.size()) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    if (master >= 0) close(master);
    return {-1, -1};
  }
  const int slave = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  if (slave < 0 || tcgetattr(slave, &mode) != 0) {
    ADD_FAILURE() << "no slave: " << std::strerror(errno);
    close(master);
    if (slave >= 0) close(slave);
    return {-1, -1};
  }
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return {master, slave};
}

// The enter and exit steps over a pair; `fail_with` makes the enter step
// fail instead.
class PtyPairBackend : public ExecBackend {
 public:
  Result<void> threadEnter(Termio& termio, ExecThreadData& data) noexcept override {
    crash_context = crash::threadContext();
    if (fail_with) return fail(*fail_with);
    const auto [master, slave] = openPtyPair();
    if (master < 0) return fail(Error::OpenptyFailed);
    data.writer.fd = master;
    TRY(data.reader.start(master, termio));
    std::lock_guard lock(mutex_);
    slave_ = slave;
    opened_.notify_all();
    return {};
  }
  void threadExit(Termio&, ExecThreadData& data) noexcept override {
    data.reader.stop();
    close(data.writer.fd);
    data.writer.fd = -1;
  }

  // The slave once the enter step ran; -1 when it did not within 5 s. The
  // test owns it.
  int slave() {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::seconds(5), [this] { return slave_ >= 0; });
    return slave_;
  }

  std::optional<Error> fail_with;
  // The io thread's record as the enter step saw it.
  crash::ThreadContext crash_context;

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int slave_ = -1;
};

// A termio over a terminal of 40 × 4, without threads.
struct TermioFixture {
  std::string row(std::uint32_t y) {
    std::lock_guard lock(renderer_state);
    std::string text;
    for (const char32_t c : terminal::rowText(terminal.screen(), y)) text += char(c);
    return text;
  }

  terminal::Terminal terminal = *terminal::Terminal::init(heapAllocator(), {.cols = 40, .rows = 4});
  std::mutex renderer_state;
  IoMailbox io_mailbox{*platform::Async::init()};
  AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  RecordingRenderer renderer;
  std::atomic<bool> stopping{false};
  Termio termio{heapAllocator(),
                {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                 .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                 .renderer = renderer, .stopping = stopping},
                DerivedConfig{},
                SurfaceSize{}};
};

// A terminal of 80 × 24 whose io thread runs over a pair, the size 10 × 20
// pixels a cell.
struct IoThreadFixture {
  static constexpr SurfaceSize initial_size{.screen_width = 800, .screen_height = 480, .cell_width = 10,
                                            .cell_height = 20};

  explicit IoThreadFixture(std::optional<Error> enter_failure = std::nullopt)
      : terminal(*terminal::Terminal::init(heapAllocator(), {.cols = 80, .rows = 24})),
        termio(heapAllocator(),
               {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                .renderer = renderer, .stopping = stopping, .crash_size = &crash_size},
               DerivedConfig{}, initial_size),
        thread(*IoThread::init()) {
    backend.fail_with = enter_failure;
    EXPECT_TRUE(thread.start(termio, backend));
    if (!enter_failure) slave = backend.slave();
  }
  ~IoThreadFixture() {
    stopping = true;
    thread.stop();
    if (slave >= 0) close(slave);
  }

  void send(const IoMessage& message) {
    io_mailbox.send(message, nullptr);
    io_mailbox.notify();
  }
  void send(std::string_view bytes) {
    send(*IoMessage::writeReq(heapAllocator(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  }

  // Bytes to process as if the child had written them.
  void feedOutput(std::string_view bytes) {
    const std::span<std::uint8_t> copy = *heapAllocator().allocArray<std::uint8_t>(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    send(IoMessage{
        .feed_output = {.allocator = &heapAllocator(), .data = copy.data(), .len = copy.size(), .replay = false}});
  }

  // What the child reads: `count` bytes, or fewer when none come for 5 s.
  std::string readSlave(std::size_t count) const {
    std::string read;
    std::array<char, 4096> buffer;
    while (read.size() < count) {
      pollfd wait{.fd = slave, .events = POLLIN, .revents = 0};
      if (poll(&wait, 1, 5000) <= 0) break;
      const ssize_t n = ::read(slave, buffer.data(), std::min(buffer.size(), count - read.size()));
      if (n <= 0) break;
      read.append(buffer.data(), std::size_t(n));
    }
    return read;
  }
  void writeSlave(std::string_view bytes) const {
    ASSERT_EQ(::write(slave, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Active row y as text, read under the terminal lock.
  std::string row(std::uint32_t y) {
    std::lock_guard lock(renderer_state);
    std::string text;
    for (const char32_t c : terminal::rowText(terminal.screen(), y)) text += char(c);
    return text;
  }

  terminal::Terminal terminal;
  std::mutex renderer_state;
  IoMailbox io_mailbox{*platform::Async::init()};
  AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  RecordingRenderer renderer;
  std::atomic<bool> stopping{false};
  crash::SizeSource crash_size;
  Termio termio;
  PtyPairBackend backend;
  IoThread thread;
  int slave = -1;
};

}  // namespace nimbrel::termio::testing
